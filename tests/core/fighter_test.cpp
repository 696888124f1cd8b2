#include "fighter/fighter.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace {
using namespace rules_test;
using A = FighterAction;

struct AttackCase {
  FighterAction attack;
  Controls press;  // on the frame the attack starts
  int32_t active;
  int32_t bufferFrom;
  int32_t end;
};
// clang-format off
constexpr AttackCase kAttacks[] = {
  {A::Blow,    {false, true, false}, 10, 26, 36},
  {A::Assult,  {false, false, true}, 18, 56, 66},
  {A::LowKick, {true,  true, false}, 10, 38, 48},
  {A::Sweep,   {true,  false, true}, 24, 80, 90},
};
// clang-format on

class FighterTest : public RulesTest {};

// The update that posts the pending attack, the posture on either side of it
// and the update on which the attack ends, counted from the starting press.
TEST_F(FighterTest, EachAttackBecomesActiveAndEndsOnItsFrame) {
  for (const AttackCase& c : kAttacks) {
    SCOPED_TRACE(static_cast<int>(c.attack));
    Fighter f = RoundStartFighter(1);
    f.actionFrame = 40;
    Step(f, c.press);
    ASSERT_EQ(f.action, c.attack);
    ASSERT_EQ(f.actionFrame, 0);
    const Controls hold{c.press.crouch, false, false};
    int32_t postedAt = -1;
    int32_t n = 0;
    while (f.action == c.attack && n < 200) {
      ++n;
      Step(f, hold);
      if (f.pendingAttack != kNone && postedAt < 0) {
        postedAt = n;
        EXPECT_EQ(f.pendingAttack, static_cast<int32_t>(c.attack) - 4);
        f.pendingAttack = kNone;
      }
      if (f.action != c.attack) break;
      EXPECT_EQ(f.posture, n < c.active ? Posture::Startup : Posture::Recovery) << n;
    }
    EXPECT_EQ(postedAt, c.active);
    EXPECT_EQ(n, c.end);
    // Nothing buffered: the held crouch alone decides the stance.
    EXPECT_EQ(f.action, c.press.crouch ? A::Shagami : A::Tachi);
    EXPECT_EQ(f.posture, c.press.crouch ? Posture::Crouching : Posture::Standing);
    EXPECT_EQ(f.actionFrame, 0);
    EXPECT_EQ(f.queuedAction, kNone);
  }
}

// A kick pressed at a given actionFrame of each attack: one frame before the
// window it is lost; from the window to the end frame it starts on the end.
TEST_F(FighterTest, BufferWindowOfEveryAttack) {
  for (const AttackCase& c : kAttacks) {
    const struct {
      int32_t pressAt;
      bool crouchAtPress;
      FighterAction next;
    } presses[] = {
        {c.bufferFrom - 1, false, A::Tachi},
        {c.bufferFrom, false, A::Assult},
        {c.bufferFrom + 4, true, A::Sweep},
        {c.end, false, A::Assult},
        {c.end, true, A::Sweep},
    };
    for (const auto& p : presses) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.attack) << " press at " << p.pressAt);
      Fighter f = InAction(1, c.attack, 0, Posture::Startup);
      for (int32_t frame = 1; frame < c.end; ++frame)
        Step(f, frame == p.pressAt ? Controls{p.crouchAtPress, false, true} : kIdle);
      ASSERT_EQ(f.action, c.attack);
      // The end frame: crouch released, so the stance would be Tachi.
      Step(f, c.end == p.pressAt ? Controls{p.crouchAtPress, false, true} : kIdle);
      EXPECT_EQ(f.action, p.next);
      EXPECT_EQ(f.actionFrame, 0);
      EXPECT_EQ(f.posture, p.next == A::Tachi ? Posture::Standing : Posture::Startup);
      EXPECT_EQ(f.queuedAction, kNone);
    }
  }
}

// Guards and reels buffer from reelFrames - 10 and end after reelFrames.
TEST_F(FighterTest, BufferWindowOfGuardsAndReels) {
  const struct {
    FighterAction action;
    int32_t reel;
  } reels[] = {{A::ChuudanJakuGuard, 23}, {A::ChuudanChuuYarare, 57}, {A::GedanKyouYarare, 78}};
  for (const auto& r : reels) {
    const struct {
      int32_t pressAt;  // -1: no press
      Controls atEnd;
      FighterAction next;
    } presses[] = {
        {r.reel - 11, kIdle, A::Tachi},  // too early: lost
        {r.reel - 10, kIdle, A::Blow},
        {-1, kCrouch, A::Shagami},
        {r.reel, kIdle, A::Blow},
    };
    for (const auto& p : presses) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(r.action) << " press at " << p.pressAt);
      Fighter f = InAction(1, r.action, 0, Posture::Stunned, r.reel);
      for (int32_t frame = 1; frame < r.reel; ++frame) {
        Step(f, frame == p.pressAt ? kPunch : kIdle);
        ASSERT_EQ(f.action, r.action);
      }
      Step(f, p.pressAt == r.reel ? kPunch : p.atEnd);
      EXPECT_EQ(f.action, p.next);
      EXPECT_EQ(f.actionFrame, 0);
      EXPECT_EQ(f.reelFrames, 0);
      EXPECT_EQ(f.queuedAction, kNone);
    }
  }
}

TEST_F(FighterTest, StandingAndCrouchingTransitionsFrameByFrame) {
  const Controls c = kCrouch;
  const Controls u = kIdle;
  const struct {
    Controls input;
    FighterAction action;
    int32_t actionFrame;
    Posture posture;
  } ticks[] = {
      {c, A::TochuDown, 0, Posture::Crouching}, {c, A::TochuDown, 1, Posture::Crouching},
      {c, A::TochuDown, 2, Posture::Crouching}, {c, A::TochuDown, 3, Posture::Crouching},
      {c, A::TochuDown, 4, Posture::Crouching}, {c, A::Shagami, 0, Posture::Crouching},
      {c, A::Shagami, 1, Posture::Crouching},   {u, A::TochuUp, 0, Posture::Standing},
      {u, A::TochuUp, 1, Posture::Standing},    {c, A::TochuDown, 0, Posture::Crouching},
      {u, A::TochuUp, 0, Posture::Standing},    {u, A::TochuUp, 1, Posture::Standing},
      {u, A::TochuUp, 2, Posture::Standing},    {u, A::TochuUp, 3, Posture::Standing},
      {u, A::TochuUp, 4, Posture::Standing},    {c, A::TochuDown, 0, Posture::Crouching},
      {c, A::TochuDown, 1, Posture::Crouching}, {c, A::TochuDown, 2, Posture::Crouching},
      {c, A::TochuDown, 3, Posture::Crouching}, {c, A::TochuDown, 4, Posture::Crouching},
      {u, A::TochuUp, 0, Posture::Standing},    {u, A::TochuUp, 1, Posture::Standing},
      {u, A::TochuUp, 2, Posture::Standing},    {u, A::TochuUp, 3, Posture::Standing},
      {u, A::TochuUp, 4, Posture::Standing},    {u, A::Tachi, 0, Posture::Standing},
      {u, A::Tachi, 1, Posture::Standing},
  };
  Fighter f = InAction(1, A::Tachi, 10, Posture::Standing);
  int row = 0;
  for (const auto& t : ticks) {
    Step(f, t.input);
    EXPECT_EQ(f.action, t.action) << "row " << row;
    EXPECT_EQ(f.actionFrame, t.actionFrame) << "row " << row;
    EXPECT_EQ(f.posture, t.posture) << "row " << row;
    ++row;
  }
}

// The four stance actions leave for an attack on any frame; kick is asked
// before punch and the crouch of the same frame picks the low attack.
TEST_F(FighterTest, AttackChosenFromStanceOnTheFrameOfThePress) {
  const struct {
    FighterAction from;
    int32_t actionFrame;
    Controls input;
    FighterAction attack;
  } cases[] = {
      {A::Tachi, 7, {false, true, true}, A::Assult},
      {A::Shagami, 7, {true, true, true}, A::Sweep},
      {A::Tachi, 7, {true, true, false}, A::LowKick},  // no TochuDown first
      {A::Tachi, 7, {true, false, true}, A::Sweep},
      {A::Shagami, 7, {false, false, true}, A::Assult},
      {A::TochuDown, 2, {false, true, false}, A::Blow},
      {A::TochuUp, 2, {true, true, false}, A::LowKick},
      {A::TochuUp, 4, {false, false, true}, A::Assult},  // Tachi reached on the same frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attack));
    const Posture posture =
        c.from == A::Tachi || c.from == A::TochuUp ? Posture::Standing : Posture::Crouching;
    Fighter f = InAction(1, c.from, c.actionFrame, posture);
    Step(f, c.input);
    EXPECT_EQ(f.action, c.attack);
    EXPECT_EQ(f.actionFrame, 0);
    EXPECT_EQ(f.posture, Posture::Startup);
    EXPECT_EQ(f.pendingAttack, kNone);
  }
}

// Within one window the later press decides; the stored attack keeps the
// crouch of its press even if the crouch changes by the end.
TEST_F(FighterTest, LaterPressInTheWindowReplacesTheEarlierOne) {
  const struct {
    int32_t firstAt;
    Controls first;
    int32_t secondAt;
    Controls second;
    Controls atEnd;
    FighterAction next;
  } cases[] = {
      {27, {true, true, false}, 30, kKick, kIdle, A::Assult},
      {26, kKick, 35, {true, true, false}, kIdle, A::LowKick},
      {25, kKick, 33, kPunch, kCrouch, A::Blow},
      {25, kKick, -1, kIdle, kIdle, A::Tachi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondAt);
    Fighter f = InAction(1, A::Blow, 0, Posture::Startup);
    for (int32_t frame = 1; frame < 36; ++frame)
      Step(f, frame == c.firstAt ? c.first : frame == c.secondAt ? c.second : kIdle);
    Step(f, c.atEnd);
    EXPECT_EQ(f.action, c.next);
    EXPECT_EQ(f.actionFrame, 0);
  }
}

TEST_F(FighterTest, KnockedOutFighterIgnoresInputAndKeepsCounting) {
  Fighter f = InAction(2, A::KO, 0, Posture::Recovery);
  f.hp = 0;
  f.hpTrail = 0;
  const Controls everything{true, true, true};
  for (int i = 1; i <= 50; ++i) {
    Step(f, i % 2 ? everything : kIdle);
  }
  EXPECT_EQ(f.action, A::KO);
  EXPECT_EQ(f.actionFrame, 50);
  EXPECT_EQ(f.posture, Posture::Recovery);
  EXPECT_EQ(f.pendingAttack, kNone);
  EXPECT_EQ(f.queuedAction, kNone);
  EXPECT_EQ(state.match.scroll, 320.0);
}

TEST_F(FighterTest, RoundIntroFreezesTheFighterButAHeldCrouchActsAtOnceInCombat) {
  state.match.phase = MatchPhase::RoundIntro;
  Fighter f = RoundStartFighter(1);
  f.hp = 1000;  // the trail waits for the fight too
  for (int i = 0; i < 30; ++i) Step(f, i % 2 ? Controls{true, true, true} : kCrouch);
  EXPECT_EQ(f.action, A::Tachi);
  EXPECT_EQ(f.actionFrame, 29);
  EXPECT_EQ(f.posture, Posture::Standing);
  EXPECT_EQ(f.hpTrail, kFullHealth);
  EXPECT_EQ(f.queuedAction, kNone);

  state.match.phase = MatchPhase::Combat;
  Step(f, kCrouch);
  EXPECT_EQ(f.action, A::TochuDown);
  EXPECT_EQ(f.hpTrail, kFullHealth - 7);
}

// 1800 down to 1440: 1793, 1786, ... for 52 frames, stopping at 1436.
TEST_F(FighterTest, TrailFallsBySevenAndStopsUpToSixBelowHealth) {
  Fighter f = RoundStartFighter(1);
  f.hp = 1440;
  Step(f, kIdle);
  EXPECT_EQ(f.hpTrail, 1793);
  for (int i = 2; i <= 51; ++i) Step(f, kIdle);
  EXPECT_EQ(f.hpTrail, 1443);
  Step(f, kIdle);
  EXPECT_EQ(f.hpTrail, 1436);
  for (int i = 0; i < 10; ++i) Step(f, kIdle);
  EXPECT_EQ(f.hpTrail, 1436);
  EXPECT_EQ(f.hp, 1440);
}
}  // namespace

namespace {
// Punch and kick on one frame of a buffer window queue the kick, in the
// attacks' windows and the reels' alike, as they choose it from a stance.
TEST_F(FighterTest, PunchAndKickTogetherInAWindowQueueTheKick) {
  const Controls both{false, true, true};
  const Controls bothLow{true, true, true};
  for (const AttackCase& c : kAttacks) {
    for (const bool low : {false, true}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.attack) << (low ? " low" : " mid"));
      Fighter f = InAction(1, c.attack, 0, Posture::Startup);
      for (int32_t frame = 1; frame < c.end; ++frame)
        Step(f, frame == c.bufferFrom + 1 ? (low ? bothLow : both) : kIdle);
      EXPECT_EQ(f.queuedAction, static_cast<int32_t>(low ? A::Sweep : A::Assult));
      Step(f, kIdle);
      EXPECT_EQ(f.action, low ? A::Sweep : A::Assult);
    }
  }
  Fighter reel = InAction(1, A::GedanChuuYarare, 0, Posture::Stunned, 72);
  for (int32_t frame = 1; frame < 72; ++frame) Step(reel, frame == 65 ? both : kIdle);
  EXPECT_EQ(reel.queuedAction, static_cast<int32_t>(A::Assult));
}
}  // namespace
