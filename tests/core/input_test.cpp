/*
 * Checks how one InputSnapshot becomes per-player commands: press and hold tests over the current
 * and previous frame, stick readings turned into directions 1 to 9 with 5 as neutral, the choice
 * of keyboard or joypad by pad count, and the start test. The fixture's helpers write the snapshot
 * directly, so each case sets both frames before it queries. The fake platform is reset for every
 * test, so RefreshInputSnapshot reads only what a test puts there. The last test feeds commands
 * through UpdateFighter to check that a held attack control fires only once.
 */
#include <gtest/gtest.h>

#include "fighter/fighter.h"
#include "input/input.h"
#include "match/step.h"
#include "platform/fake/fake_kit.h"

namespace {
// White's joypad masks; the tables below treat 0x20 and 0x80 as punch bits and 0x10 and 0x40 as
// kick bits.
constexpr uint32_t kPunchButtons = kDefaultBindings.white.punchButtons;
constexpr uint32_t kKickButtons = kDefaultBindings.white.kickButtons;

class Input : public ::testing::Test {
 protected:
  // Zeroed, so every key and pad starts released in both frames.
  InputSnapshot in{};
  void SetUp() override { ResetFake(); }

  // Player numbers are 1-based here; Stick and Pad turn them into the array index player - 1.
  PlayerCommand White() const { return CommandFor(in, kDefaultBindings.white, 1); }
  PlayerCommand Black() const { return CommandFor(in, kDefaultBindings.black, 2); }
  // Start reads the combined commands of both players, not one binding.
  bool Start() const { return StartPressed(CommandsFromSnapshot(in, kDefaultBindings, 0)); }
  void Stick(int player, int x, int y) {
    in.stickX[player - 1] = x;
    in.stickY[player - 1] = y;
  }
  // Sets a key's state in this frame and the frame before.
  void Key(int code, int now, int before) {
    in.keys[code] = static_cast<int8_t>(now);
    in.keysPrev[code] = static_cast<int8_t>(before);
  }
  void Pad(int player, uint32_t now, uint32_t before) {
    in.padButtons[player - 1] = now;
    in.padButtonsPrev[player - 1] = before;
  }
};
}  // namespace

// Both frames are packed into two bits: bit 0 is this frame and bit 1 the one before, so a key
// held through both gives 1 + 2 = 3.
TEST_F(Input, PressPhaseIsCurrentPlusTwicePrevious) {
  EXPECT_EQ(PressPhase(0, 0), 0);
  EXPECT_EQ(PressPhase(1, 0), 1);
  EXPECT_EQ(PressPhase(0, 1), 2);
  EXPECT_EQ(PressPhase(1, 1), 3);
}

TEST_F(Input, KeyTestsReadTheRightPhases) {
  struct Case {
    int now, before;
    bool pressed, down, downOrBefore;
  };
  // Pressed is only the up-to-down edge, down follows this frame alone, and downOrBefore is true
  // when either frame has the key down.
  const Case cases[] = {
      {0, 0, false, false, false},
      {1, 0, true, true, true},
      {0, 1, false, false, true},
      {1, 1, false, true, true},
  };
  for (const Case& c : cases) {
    Key(Dik::Escape, c.now, c.before);
    EXPECT_EQ(KeyPressedNow(in, Dik::Escape), c.pressed) << c.now << c.before;
    EXPECT_EQ(KeyDownNow(in, Dik::Escape), c.down) << c.now << c.before;
    EXPECT_EQ(KeyDownNowOrBefore(in, Dik::Escape), c.downOrBefore) << c.now << c.before;
  }
}

TEST_F(Input, StickDirectionsAtTheirBounds) {
  struct Case {
    int x, y, player1, player2;
  };
  // Player 2 gets left and right mirrored (6 and 4, 3 and 1, 9 and 7 swap), while up and down
  // stay; positive y is down. The neutral edges are pinned: 999 on one axis or 707 on both stays
  // 5, while 1000 or 708 on both registers. With x at 1000 or -1000, a y of 414 stays horizontal
  // and 415 turns diagonal.
  const Case cases[] = {
      {1000, 0, 6, 4},     {999, 0, 5, 5},       {707, 707, 5, 5},     {708, 708, 3, 1},
      {0, 1000, 2, 2},     {0, 999, 5, 5},       {-1000, 0, 4, 6},     {1000, 414, 6, 4},
      {1000, 415, 3, 1},   {-1000, 415, 1, 3},   {-1000, 414, 4, 6},   {-1000, -414, 4, 6},
      {-1000, -415, 7, 9}, {0, -1000, 8, 8},     {708, -708, 9, 7},    {-708, 708, 1, 3},
      {0, 0, 5, 5},        {-1000, -1000, 7, 9}, {1000, 1000, 3, 1},
  };
  for (const Case& c : cases) {
    Stick(1, c.x, c.y);
    Stick(2, c.x, c.y);
    EXPECT_EQ(StickDirection(in, 1), c.player1) << c.x << "," << c.y;
    EXPECT_EQ(StickDirection(in, 2), c.player2) << c.x << "," << c.y;
  }
  // Player numbers outside 1 and 2 read as neutral.
  EXPECT_EQ(StickDirection(in, 0), 5);
  EXPECT_EQ(StickDirection(in, 3), 5);
}

TEST_F(Input, JoypadButtonsArePressedOnTheirFirstFrameOnly) {
  struct Case {
    uint32_t now, before;
    bool punch, kick;
  };
  // A mask reports true when any of its bits is set now and was clear before; several new bits in
  // one mask still give a single true.
  const Case cases[] = {
      {0x20, 0x00, true, false},  {0x80, 0x00, true, false}, {0x20, 0x20, false, false},
      {0xA0, 0x20, true, false},  // 4th button while the 2nd is held: a new punch
      {0xA0, 0x00, true, false},  // both at once: one punch
      {0x10, 0x00, false, true},  {0x40, 0x00, false, true}, {0x50, 0x50, false, false},
      {0x30, 0x00, true, true},   {0x00, 0xF0, false, false},
  };
  for (const Case& c : cases) {
    Pad(1, c.now, c.before);
    EXPECT_EQ(PadButtonsPressed(in, 1, kPunchButtons), c.punch) << std::hex << c.now << "/" << c.before;
    EXPECT_EQ(PadButtonsPressed(in, 1, kKickButtons), c.kick) << std::hex << c.now << "/" << c.before;
  }
  EXPECT_FALSE(PadButtonsPressed(in, 3, kPunchButtons));
  EXPECT_FALSE(PadButtonsPressed(in, 0, kKickButtons));
}

// Which device carries each player's controls, by the number of joypads.
TEST_F(Input, ControlSchemesByPadCount) {
  struct Case {
    int padCount;
    bool whiteOnKeys, blackOnKeys;
  };
  // With no pads both players use the keyboard, one pad goes to White, and two or more put both
  // players on pads.
  const Case cases[] = {{0, true, true}, {1, false, true}, {2, false, false}, {5, false, false}};
  for (const Case& c : cases) {
    in = InputSnapshot{};
    // Each case starts from an empty snapshot, so keys and pads from the previous case cannot leak
    // in.
    in.padCount = c.padCount;
    // Keyboard: A punch, S crouch, D kick for White; Left, Down, Right for Black.
    Key(Dik::A, 1, 0);
    // S was already down the frame before, yet White must still crouch, because crouch reads
    // key-down rather than the press edge.
    Key(Dik::S, 1, 1);
    Key(Dik::D, 1, 0);
    Key(Dik::Left, 1, 0);
    Key(Dik::Down, 1, 0);
    Key(Dik::Right, 1, 0);
    EXPECT_EQ(White().punch, c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(White().crouch, c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(White().kick, c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(Black().punch, c.blackOnKeys) << c.padCount;
    EXPECT_EQ(Black().crouch, c.blackOnKeys) << c.padCount;
    EXPECT_EQ(Black().kick, c.blackOnKeys) << c.padCount;

    // Joypads: punch 0x20, kick 0x40, stick down to crouch.
    in.keys[Dik::A] = in.keys[Dik::S] = in.keys[Dik::D] = 0;
    in.keys[Dik::Left] = in.keys[Dik::Down] = in.keys[Dik::Right] = 0;
    // 0x60 sets both the 0x20 punch bit and the 0x40 kick bit, newly pressed.
    Pad(1, 0x60, 0);
    Pad(2, 0x60, 0);
    // Directions 2 and 3 are both downward, so either one crouches.
    in.direction[0] = 2;
    in.direction[1] = 3;
    EXPECT_EQ(White().punch, !c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(White().kick, !c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(White().crouch, !c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(Black().punch, !c.blackOnKeys) << c.padCount;
    EXPECT_EQ(Black().crouch, !c.blackOnKeys) << c.padCount;
  }
}

TEST_F(Input, JoypadCrouchIsAnyDownwardDirection) {
  in.padCount = 2;
  // Only directions 1 to 3 crouch.
  for (int8_t d = 1; d <= 9; ++d) {
    in.direction[0] = d;
    EXPECT_EQ(White().crouch, d <= 3) << int{d};
  }
}

TEST_F(Input, KeyboardCrouchHoldsOnEveryFrameIncludingTheFirst) {
  Key(Dik::S, 1, 0);
  EXPECT_TRUE(White().crouch);
  Key(Dik::S, 1, 1);
  EXPECT_TRUE(White().crouch);
  Key(Dik::S, 0, 1);
  EXPECT_FALSE(White().crouch);
  // A held punch key is a press on its first frame only.
  Key(Dik::A, 1, 1);
  EXPECT_FALSE(White().punch);
}

TEST_F(Input, StartIsAPunchOfEitherPlayerOnEitherDevice) {
  struct Case {
    int padCount;
    uint32_t pad1, pad2;
    int key;
    bool start;
  };
  // A punch from either player starts on either device whatever padCount says: a pad punch counts
  // with padCount 0, and a key punch with padCount 2. Kicks (0x10, 0x40, D, Right) never start.
  const Case cases[] = {
      {0, 0, 0, 0, false},      {0, 0, 0, Dik::A, true},    {0, 0, 0, Dik::Left, true},
      {2, 0, 0, Dik::A, true},  {2, 0, 0, Dik::Left, true}, {2, 0x20, 0, 0, true},
      {0, 0, 0x80, 0, true},    {2, 0x10, 0x40, 0, false},  {0, 0, 0, Dik::D, false},
      {0, 0, 0, Dik::Right, false},
  };
  for (const Case& c : cases) {
    in = InputSnapshot{};
    in.padCount = c.padCount;
    Pad(1, c.pad1, 0);
    Pad(2, c.pad2, 0);
    // A key of 0 means the case presses no key.
    if (c.key) Key(c.key, 1, 0);
    EXPECT_EQ(Start(), c.start) << c.padCount << " " << c.key;
  }
}

TEST_F(Input, RefreshReadsBothPadsAndKeysAndKeepsThePreviousFrame) {
  Fake().padCount = 3;
  Fake().padState[0] = 0x20;
  Fake().padState[1] = 0x10;
  Fake().padState[2] = 0x80;  // a third pad is never read
  Fake().padX[0] = 1000;
  Fake().padY[1] = 1000;
  Fake().keys[Dik::A] = 1;
  RefreshInputSnapshot(in);
  // Held at start-up: the previous copies start at 0, so this is a press.
  EXPECT_EQ(in.padButtons[0], 0x20U);
  EXPECT_EQ(in.padButtons[1], 0x10U);
  // Pad 1's x of 1000 gives 6, and pad 2's y of 1000 gives 2.
  EXPECT_EQ(in.direction[0], 6);
  EXPECT_EQ(in.direction[1], 2);
  EXPECT_TRUE(KeyPressedNow(in, Dik::A));
  EXPECT_TRUE(PadButtonsPressed(in, 1, kPunchButtons));
  EXPECT_TRUE(PadButtonsPressed(in, 2, kKickButtons));
  EXPECT_TRUE(Start());

  // A second refresh copies the current frame into the previous one, so inputs that are still held
  // stop being presses and Start turns false.
  RefreshInputSnapshot(in);
  EXPECT_FALSE(PadButtonsPressed(in, 1, kPunchButtons));
  EXPECT_EQ(in.padButtonsPrev[0], 0x20U);
  EXPECT_FALSE(KeyPressedNow(in, Dik::A));
  EXPECT_TRUE(KeyDownNow(in, Dik::A));
  EXPECT_FALSE(Start());

  // Released for one refresh, then down again: the press edge comes back.
  Fake().keys[Dik::A] = 0;
  RefreshInputSnapshot(in);
  Fake().keys[Dik::A] = 1;
  RefreshInputSnapshot(in);
  EXPECT_TRUE(KeyPressedNow(in, Dik::A));
}

// A punch or kick held down through an attack does not attack again when the
// fighter is free: only a fresh press does. Keyboard and joypad alike.
TEST_F(Input, AHeldAttackControlAttacksOnceUntilPressedAgain) {
  struct Case {
    int padCount;
    int key;
    uint32_t button;
    FighterAction attack;
  };
  // With padCount 1, White is on the joypad, so those cases set no key; the keyboard cases set no
  // button.
  const Case cases[] = {
      {0, Dik::A, 0, FighterAction::Blow},
      {0, Dik::D, 0, FighterAction::Assult},
      {1, 0, 0x20, FighterAction::Blow},
      {1, 0, 0x10, FighterAction::Assult},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.padCount << " " << c.key << " " << c.button);
    in = InputSnapshot{};
    in.padCount = c.padCount;
    MatchState match{};
    match.phase = MatchPhase::Combat;
    Fighter white = RoundStartFighter(1);
    int attacks = 0;
    // Held for 150 frames, up for 2, then down again.
    for (int frame = 0; frame < 160; ++frame) {
      const bool down = frame < 150 || frame >= 152;
      // Copying before writing, as a refresh does, lets the edge tests compare this frame with the
      // last; when key is 0 this copies slot 0.
      in.keysPrev[c.key] = in.keys[c.key];
      in.padButtonsPrev[0] = in.padButtons[0];
      if (c.key) in.keys[c.key] = down ? 1 : 0;
      in.padButtons[0] = down ? c.button : 0;
      const FighterAction before = white.action;
      UpdateFighter(white, CommandFor(in, kDefaultBindings.white, 1), match);
      // A new attack is counted when the action changes to it or restarts at actionFrame 0; the
      // two fresh presses at frames 0 and 152 should be the only ones.
      if (white.action == c.attack && (before != c.attack || white.actionFrame == 0)) ++attacks;
      if (frame == 149) {
        EXPECT_EQ(white.action, FighterAction::Tachi) << "free again, key still held";
      }
    }
    EXPECT_EQ(attacks, 2);
  }
}
