/*
 * Checks ScrollBackground, which moves the match's scroll by an amount tied to a fighter's action.
 * White and Black move it in opposite directions, and values below 0 or above 640 wrap around.
 * Most cases call it directly on a fighter. The last two go through Step, so the scroll follows
 * the action UpdateFighter leaves on the frame and stays still in RoundIntro. Amounts are
 * single-precision values widened to double and compared exactly.
 */
#include "match/scroll.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace {
using namespace rules_test;
using A = FighterAction;

// Inherits RulesTest's Combat state, whose scroll starts at 320.
class ScrollTest : public RulesTest {};

// Frame and posture are fixed, so each case varies only the player and the action.
Fighter Acting(int8_t player, FighterAction action) {
  return InAction(player, action, 3, Posture::Stunned);
}

// From 0.0 the raising side adds the amount exactly, so the scroll shows the
// widened single-precision value itself; the lowering side wraps below 0.
TEST_F(ScrollTest, ExactAmountAndDirectionOfEveryMovingAction) {
  const struct {
    FighterAction action;
    double amount;
    bool whiteRaises;
  } cases[] = {
      {A::Blow, 0.05000000074505806, false},
      {A::Assult, 0.10000000149011612, false},
      {A::LowKick, 0.019999999552965164, false},
      {A::Sweep, 0.05000000074505806, false},
      {A::ChuudanJakuGuard, 0.009999999776482582, true},
      {A::ChuudanKyouGuard, 0.019999999552965164, true},
      {A::GedanGuard, 0.009999999776482582, true},
      {A::ChuudanJakuYarare, 0.019999999552965164, true},
      {A::ChuudanChuuYarare, 0.03999999910593033, true},
      {A::ChuudanKyouYarare, 0.05999999865889549, true},
      {A::GedanChuuYarare, 0.009999999776482582, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    for (const int8_t player : {int8_t{1}, int8_t{2}}) {
      // Raises for White when whiteRaises is set and for Black when it isn't. Blow, for example,
      // takes White from 0 to 640 − 0.05000000074505806.
      const bool raises = (player == 1) == c.whiteRaises;
      state.match.scroll = 0.0;
      ScrollBackground(Acting(player, c.action), state.match.scroll);
      EXPECT_EQ(state.match.scroll, raises ? c.amount : 640.0 - c.amount) << int{player};
    }
  }
}

TEST_F(ScrollTest, ActionsWithoutAnAmountLeaveTheScrollAlone) {
  // Each of these actions, for either player and from 0, 123.25 or 640, must leave the scroll
  // exactly where it was.
  for (const FighterAction action : {A::Tachi, A::TochuUp, A::Shagami, A::TochuDown,
                                     A::GedanJakuYarare, A::GedanKyouYarare, A::KO}) {
    for (const double start : {0.0, 123.25, 640.0}) {
      state.match.scroll = start;
      ScrollBackground(Acting(1, action), state.match.scroll);
      ScrollBackground(Acting(2, action), state.match.scroll);
      EXPECT_EQ(state.match.scroll, start) << static_cast<int>(action);
    }
  }
}

TEST_F(ScrollTest, WrapsBelowZeroAndAbove640ButKeeps640) {
  const struct {
    double start;
    int8_t player;
    FighterAction action;
    double expected;
  } cases[] = {
      {0.0, 1, A::Blow, 639.9499999992549},        // White's first Blow frame
      {639.9499999992549, 2, A::Blow, 640.0},      // exactly 640 is not wrapped
      {0.05000000074505806, 1, A::Sweep, 0.0},     // nor is exactly 0
      {640.0, 2, A::Assult, 0.10000000149011612},  // above 640 wraps
      {0.005, 2, A::GedanGuard, 640.0 + (0.005 - 0.009999999776482582)},
      {100.0, 7, A::Blow, 100.0 + 0.05000000074505806},  // any other player moves as Black
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    state.match.scroll = c.start;
    ScrollBackground(Acting(c.player, c.action), state.match.scroll);
    EXPECT_EQ(state.match.scroll, c.expected);
  }
}

// Through the fighters' updates: White's step then Black's, each rounded.
TEST_F(ScrollTest, TwoBlowsOnOneFrameCancel) {
  // White's Blow lowers the scroll to 99.94999999925494, and Black's Blow in the same frame brings
  // it back to exactly 100.
  state.match.scroll = 100.0;
  state.white = InAction(1, A::Blow, 2, Posture::Startup);
  state.black = InAction(2, A::Blow, 2, Posture::Startup);
  Step(state.white, kIdle);
  EXPECT_EQ(state.match.scroll, 99.94999999925494);
  Step(state.black, kIdle);
  EXPECT_EQ(state.match.scroll, 100.0);
}

// The scroll follows the action left by this frame's handler, and stands
// still during the round call.
TEST_F(ScrollTest, UsesTheActionAfterTheHandlerAndSkipsTheRoundIntro) {
  // A local fighter, not state.white; Step still moves state.match.scroll.
  Fighter white = RoundStartFighter(1);
  state.match.phase = MatchPhase::RoundIntro;
  // In RoundIntro the scroll stays at the fixture's 320.
  Step(white, kKick);
  EXPECT_EQ(state.match.scroll, 320.0);
  state.match.phase = MatchPhase::Combat;
  state.match.scroll = 0.0;
  // A kick from Tachi turns into Assult on this same frame. 0 − 0.1 wraps to 640 −
  // 0.10000000149011612.
  Step(white, kKick);
  ASSERT_EQ(white.action, A::Assult);
  EXPECT_EQ(state.match.scroll, 640.0 - 0.10000000149011612);
}
}  // namespace
