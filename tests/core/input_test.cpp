#include <gtest/gtest.h>

#include "common/game_state.h"
#include "fighter/fighter.h"
#include "input/input.h"
#include "platform/fake/fake_kit.h"

namespace {
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameState{};
    ResetFake();
  }
  void Stick(int player, int x, int y) {
    game.input.stickX[player - 1] = x;
    game.input.stickY[player - 1] = y;
  }
  // Sets a key's state in this frame and the frame before.
  void Key(int code, int now, int before) {
    game.input.keys[code] = static_cast<int8_t>(now);
    game.input.keysPrev[code] = static_cast<int8_t>(before);
  }
  void Pad(int player, uint32_t now, uint32_t before) {
    game.input.padButtons[player - 1] = now;
    game.input.padButtonsPrev[player - 1] = before;
  }
};
}  // namespace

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
  const Case cases[] = {
      {0, 0, false, false, false},
      {1, 0, true, true, true},
      {0, 1, false, false, true},
      {1, 1, false, true, true},
  };
  for (const Case& c : cases) {
    Key(Dik::Escape, c.now, c.before);
    EXPECT_EQ(KeyPressedNow(Dik::Escape), c.pressed) << c.now << c.before;
    EXPECT_EQ(KeyDownNow(Dik::Escape), c.down) << c.now << c.before;
    EXPECT_EQ(KeyDownNowOrBefore(Dik::Escape), c.downOrBefore) << c.now << c.before;
  }
}

TEST_F(Input, StickDirectionsAtTheirBounds) {
  struct Case {
    int x, y, player1, player2;
  };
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
    EXPECT_EQ(StickDirection(1), c.player1) << c.x << "," << c.y;
    EXPECT_EQ(StickDirection(2), c.player2) << c.x << "," << c.y;
  }
  EXPECT_EQ(StickDirection(0), 5);
  EXPECT_EQ(StickDirection(3), 5);
}

TEST_F(Input, JoypadButtonsArePressedOnTheirFirstFrameOnly) {
  struct Case {
    uint32_t now, before;
    bool punch, kick;
  };
  const Case cases[] = {
      {0x20, 0x00, true, false},  {0x80, 0x00, true, false}, {0x20, 0x20, false, false},
      {0xA0, 0x20, true, false},  // 4th button while the 2nd is held: a new punch
      {0xA0, 0x00, true, false},  // both at once: one punch
      {0x10, 0x00, false, true},  {0x40, 0x00, false, true}, {0x50, 0x50, false, false},
      {0x30, 0x00, true, true},   {0x00, 0xF0, false, false},
  };
  for (const Case& c : cases) {
    Pad(1, c.now, c.before);
    EXPECT_EQ(PadPunchPressed(1), c.punch) << std::hex << c.now << "/" << c.before;
    EXPECT_EQ(PadKickPressed(1), c.kick) << std::hex << c.now << "/" << c.before;
  }
  EXPECT_FALSE(PadPunchPressed(3));
  EXPECT_FALSE(PadKickPressed(0));
}

// Which device carries each player's controls, by the number of joypads.
TEST_F(Input, ControlSchemesByPadCount) {
  const Fighter white = RoundStartFighter(1);
  const Fighter black = RoundStartFighter(2);
  struct Case {
    int padCount;
    bool whiteOnKeys, blackOnKeys;
  };
  const Case cases[] = {{0, true, true}, {1, false, true}, {2, false, false}, {5, false, false}};
  for (const Case& c : cases) {
    game = GameState{};
    game.input.padCount = c.padCount;
    // Keyboard: A punch, S crouch, D kick for White; Left, Down, Right for Black.
    Key(Dik::A, 1, 0);
    Key(Dik::S, 1, 1);
    Key(Dik::D, 1, 0);
    Key(Dik::Left, 1, 0);
    Key(Dik::Down, 1, 0);
    Key(Dik::Right, 1, 0);
    EXPECT_EQ(IsPunchPressed(white), c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(IsCrouchHeld(white), c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(IsKickPressed(white), c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(IsPunchPressed(black), c.blackOnKeys) << c.padCount;
    EXPECT_EQ(IsCrouchHeld(black), c.blackOnKeys) << c.padCount;
    EXPECT_EQ(IsKickPressed(black), c.blackOnKeys) << c.padCount;

    // Joypads: punch 0x20, kick 0x40, stick down to crouch.
    game.input.keys[Dik::A] = game.input.keys[Dik::S] = game.input.keys[Dik::D] = 0;
    game.input.keys[Dik::Left] = game.input.keys[Dik::Down] = game.input.keys[Dik::Right] = 0;
    Pad(1, 0x60, 0);
    Pad(2, 0x60, 0);
    game.input.direction[0] = 2;
    game.input.direction[1] = 3;
    EXPECT_EQ(IsPunchPressed(white), !c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(IsKickPressed(white), !c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(IsCrouchHeld(white), !c.whiteOnKeys) << c.padCount;
    EXPECT_EQ(IsPunchPressed(black), !c.blackOnKeys) << c.padCount;
    EXPECT_EQ(IsCrouchHeld(black), !c.blackOnKeys) << c.padCount;
  }
}

TEST_F(Input, JoypadCrouchIsAnyDownwardDirection) {
  game.input.padCount = 2;
  const Fighter white = RoundStartFighter(1);
  for (int8_t d = 1; d <= 9; ++d) {
    game.input.direction[0] = d;
    EXPECT_EQ(IsCrouchHeld(white), d <= 3) << int{d};
  }
}

TEST_F(Input, KeyboardCrouchHoldsOnEveryFrameIncludingTheFirst) {
  const Fighter white = RoundStartFighter(1);
  Key(Dik::S, 1, 0);
  EXPECT_TRUE(IsCrouchHeld(white));
  Key(Dik::S, 1, 1);
  EXPECT_TRUE(IsCrouchHeld(white));
  Key(Dik::S, 0, 1);
  EXPECT_FALSE(IsCrouchHeld(white));
  // A held punch key is a press on its first frame only.
  Key(Dik::A, 1, 1);
  EXPECT_FALSE(IsPunchPressed(white));
}

TEST_F(Input, StartIsAPunchOfEitherPlayerOnEitherDevice) {
  struct Case {
    int padCount;
    uint32_t pad1, pad2;
    int key;
    bool start;
  };
  const Case cases[] = {
      {0, 0, 0, 0, false},      {0, 0, 0, Dik::A, true},    {0, 0, 0, Dik::Left, true},
      {2, 0, 0, Dik::A, true},  {2, 0, 0, Dik::Left, true}, {2, 0x20, 0, 0, true},
      {0, 0, 0x80, 0, true},    {2, 0x10, 0x40, 0, false},  {0, 0, 0, Dik::D, false},
      {0, 0, 0, Dik::Right, false},
  };
  for (const Case& c : cases) {
    game = GameState{};
    game.input.padCount = c.padCount;
    Pad(1, c.pad1, 0);
    Pad(2, c.pad2, 0);
    if (c.key) Key(c.key, 1, 0);
    EXPECT_EQ(StartPressed(), c.start) << c.padCount << " " << c.key;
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
  RefreshInputSnapshot();
  // Held at start-up: the previous copies start at 0, so this is a press.
  EXPECT_EQ(game.input.padButtons[0], 0x20U);
  EXPECT_EQ(game.input.padButtons[1], 0x10U);
  EXPECT_EQ(game.input.direction[0], 6);
  EXPECT_EQ(game.input.direction[1], 2);
  EXPECT_TRUE(KeyPressedNow(Dik::A));
  EXPECT_TRUE(PadPunchPressed(1));
  EXPECT_TRUE(PadKickPressed(2));
  EXPECT_TRUE(StartPressed());

  RefreshInputSnapshot();
  EXPECT_FALSE(PadPunchPressed(1));
  EXPECT_EQ(game.input.padButtonsPrev[0], 0x20U);
  EXPECT_FALSE(KeyPressedNow(Dik::A));
  EXPECT_TRUE(KeyDownNow(Dik::A));
  EXPECT_FALSE(StartPressed());

  Fake().keys[Dik::A] = 0;
  RefreshInputSnapshot();
  Fake().keys[Dik::A] = 1;
  RefreshInputSnapshot();
  EXPECT_TRUE(KeyPressedNow(Dik::A));
}
