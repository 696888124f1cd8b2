/*
 * Tests how a match moves through its phases, driving ResetMatch, MatchFrame, JudgeRoundEnd and
 * AdvanceRound on the RulesTest fixture's shared state and events. Each test writes a MatchState
 * and the fighters straight into that state, runs one or more updates, and checks phase,
 * phaseFrame, clock, scores and fighter fields. The path checked runs from RoundIntro to Combat,
 * then to KnockOut, DoubleKnockOut or TimeUp. From there it goes either to the next RoundIntro or
 * to MatchOver, whose end clears inMatch and posts MusicStop. Loops over cases reuse one fixture,
 * so each case first overwrites the match and fighter fields it depends on.
 */
#include <gtest/gtest.h>

#include "common/random.h"
#include "match/match.h"
#include "rules_fixture.h"

namespace {
using namespace rules_test;
using A = FighterAction;
using M = MatchPhase;

// Gives the tests below the RulesTest fixture's state, event list and helpers under their own
// suite name.
class MatchFlowTest : public RulesTest {};

// Compares the whole fighter with a fresh RoundStartFighter through Fields. It then checks the
// fields the flow relies on one by one, so a failure names the one that differs: owner, full
// health, actionFrame -1 and no pending or queued action.
void ExpectRoundStart(const Fighter& f, int8_t player) {
  EXPECT_TRUE(Fields(f) == Fields(RoundStartFighter(player)));
  EXPECT_EQ(f.playerId, player);
  EXPECT_EQ(f.hp, kFullHealth);
  EXPECT_EQ(f.actionFrame, -1);
  EXPECT_EQ(f.pendingAttack, kNone);
  EXPECT_EQ(f.queuedAction, kNone);
}

// Fills both fighters and the match with leftovers of a finished match: a fallen White, a pending
// attack, a queued action, MatchOver with nonzero scores and scroll. ResetMatch is then seen to
// overwrite each of them.
void Dirty(GameState& game) {
  game.white = InAction(1, A::KO, 40, Posture::Recovery);
  game.white.hp = 0;
  game.white.pendingAttack = 2;
  game.black = InAction(2, A::Sweep, 50, Posture::Recovery);
  game.black.queuedAction = 4;
  game.black.hp = 77;
  // MatchState fields in order: phase, phaseFrame, round, whiteWins, blackWins, timeLeft, stage,
  // scroll.
  game.match = MatchState{M::MatchOver, 200, 7, 5, 3, 0, 6, 333.5};
}

TEST_F(MatchFlowTest, ResetMatchStartsRoundOneOnAStageDrawnFromTheGameGenerator) {
  // One seed serves all twelve matches, so each reset draws its stage from a later point of the
  // same stream.
  SeedMt19937(state.random, 20240611U);
  for (int match = 0; match < 12; ++match) {
    Dirty(state);
    // A copy of the generator predicts the stage without touching state.random. The draw is scaled
    // to one of 8 stages.
    Mt19937 expected = state.random;
    const int32_t stage = ScaleDrawToIndex(NextMt19937(expected), 8);
    ResetMatch(state);
    ExpectRoundStart(state.white, 1);
    ExpectRoundStart(state.black, 2);
    const MatchState& m = state.match;
    EXPECT_EQ(m.phase, M::RoundIntro);
    // The intro starts at -1 so that the first MatchFrame makes it 0.
    EXPECT_EQ(m.phaseFrame, -1);
    EXPECT_EQ(m.round, 1);
    EXPECT_EQ(m.whiteWins, 0);
    EXPECT_EQ(m.blackWins, 0);
    EXPECT_EQ(m.timeLeft, kRoundFrames);
    EXPECT_EQ(m.stage, stage);
    EXPECT_EQ(m.scroll, 0.0);
    // Exactly one draw was taken.
    EXPECT_EQ(NextMt19937(state.random), NextMt19937(expected));
  }
}

TEST_F(MatchFlowTest, RoundIntroLasts181UpdatesWithTheClockStopped) {
  ResetMatch(state);
  // Both players press attacks through the whole intro. After update i, phaseFrame is i-1 because
  // the reset left it at -1, so update 180 reaches 179.
  for (int i = 1; i <= 180; ++i) {
    SetControls(1, kKick);
    SetControls(2, kPunch);
    MatchFrame();
    ASSERT_EQ(state.match.phase, M::RoundIntro) << i;
    ASSERT_EQ(state.match.phaseFrame, i - 1);
  }
  // Update 181 switches to Combat with phaseFrame 0 and a full clock. White's actionFrame has gone
  // from -1 to 180 over the 181 updates, so fighters advance during the intro, but the presses
  // started no attack.
  MatchFrame();
  EXPECT_EQ(state.match.phase, M::Combat);
  EXPECT_EQ(state.match.phaseFrame, 0);
  EXPECT_EQ(state.match.timeLeft, kRoundFrames);
  EXPECT_EQ(state.white.action, A::Tachi);
  EXPECT_EQ(state.white.actionFrame, 180);
  // The clock first counts down on the update after the switch.
  MatchFrame();
  EXPECT_EQ(state.match.timeLeft, kRoundFrames - 1);
  EXPECT_EQ(state.match.phaseFrame, 1);
}

TEST_F(MatchFlowTest, JudgeRoundEndByHealthAndClock) {
  // Each case gives hit points, clock, and the phase and scores JudgeRoundEnd must leave.
  // Examples: 0 against 100 with 5 frames left is KnockOut and a win for Black. 900 against 900 at
  // time 0 is TimeUp and a win for each side. 1 against 1 with 1 frame left leaves Combat
  // untouched.
  const struct {
    int32_t white;
    int32_t black;
    int32_t timeLeft;
    MatchPhase phase;
    int32_t whiteWins;
    int32_t blackWins;
  } cases[] = {
      {0, 100, 5, M::KnockOut, 0, 1},
      {100, 0, 5, M::KnockOut, 1, 0},
      {0, 0, 5, M::DoubleKnockOut, 1, 1},
      {0, 1800, 0, M::KnockOut, 0, 1},  // a knock-out beats the clock
      {1800, 0, 0, M::KnockOut, 1, 0},
      {1, 2, 0, M::TimeUp, 0, 1},  // whole points, not percentages
      {1800, 1799, 0, M::TimeUp, 1, 0},
      {900, 900, 0, M::TimeUp, 1, 1},
      {1, 1, 1, M::Combat, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.white << " " << c.black << " " << c.timeLeft);
    // Scores start at 0-0 and phaseFrame at 57, so any change to either comes from JudgeRoundEnd
    // alone.
    state.match = MatchState{M::Combat, 57, 2, 0, 0, c.timeLeft, 3, 10.0};
    state.white.hp = c.white;
    state.black.hp = c.black;
    JudgeRoundEnd(state);
    EXPECT_EQ(state.match.phase, c.phase);
    // A decided round restarts phaseFrame at 0; an undecided one keeps 57.
    EXPECT_EQ(state.match.phaseFrame, c.phase == M::Combat ? 57 : 0);
    EXPECT_EQ(state.match.whiteWins, c.whiteWins);
    EXPECT_EQ(state.match.blackWins, c.blackWins);
  }
}

// On the last tick of the clock a Blow knocks Black out: KnockOut, not TimeUp.
TEST_F(MatchFlowTest, KnockOutOnTheFrameTheClockRunsOut) {
  // Black has 360 hp and the test expects KnockOut, so this update's hit takes Black to 0 on the
  // same update that the clock reaches 0.
  state.match.timeLeft = 1;
  state.white = InAction(1, A::Blow, 9, Posture::Startup);
  state.black = InAction(2, A::Shagami, 9, Posture::Crouching);
  state.black.hp = 360;
  SetControls(2, kCrouch);
  MatchFrame();
  EXPECT_EQ(state.match.timeLeft, 0);
  EXPECT_EQ(state.match.phase, M::KnockOut);
  EXPECT_EQ(state.match.whiteWins, 1);
  EXPECT_EQ(state.match.blackWins, 0);
}

// Each closing phase runs its length with the clock stopped, then the next
// round starts with fresh fighters on the same stage and scroll.
TEST_F(MatchFlowTest, ClosingPhasesLeadToTheNextRound) {
  const struct {
    MatchPhase phase;
    int32_t length;
  } cases[] = {{M::KnockOut, 120}, {M::DoubleKnockOut, 240}, {M::TimeUp, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    // Round 3 at 4-2 with 17 frames left. Round, clock and fighters must reset, while scores,
    // stage and scroll carry over.
    state.match = MatchState{c.phase, 0, 3, 4, 2, 17, 5, 77.5};
    state.white = InAction(1, A::Tachi, 0, Posture::Standing);
    state.white.hp = 500;
    state.black = InAction(2, A::KO, 0, Posture::Recovery);
    state.black.hp = 0;
    // length-1 updates keep the phase and leave the clock at 17; the update after them starts the
    // next round.
    for (int i = 1; i < c.length; ++i) {
      MatchFrame();
      ASSERT_EQ(state.match.phase, c.phase) << i;
    }
    EXPECT_EQ(state.match.timeLeft, 17);
    MatchFrame();
    const MatchState& m = state.match;
    EXPECT_EQ(m.phase, M::RoundIntro);
    EXPECT_EQ(m.phaseFrame, -1);
    EXPECT_EQ(m.round, 4);
    EXPECT_EQ(m.whiteWins, 4);
    EXPECT_EQ(m.blackWins, 2);
    EXPECT_EQ(m.timeLeft, kRoundFrames);
    EXPECT_EQ(m.stage, 5);
    EXPECT_EQ(m.scroll, 77.5);
    ExpectRoundStart(state.white, 1);
    ExpectRoundStart(state.black, 2);
  }
}

// Five wins on either side end the match; nothing else changes.
TEST_F(MatchFlowTest, AdvanceRoundEndsTheMatchAtFiveWins) {
  const struct {
    int32_t whiteWins;
    int32_t blackWins;
    MatchPhase phase;
  } cases[] = {
      {4, 4, M::RoundIntro}, {5, 3, M::MatchOver}, {0, 5, M::MatchOver}, {5, 5, M::MatchOver}};
  for (const auto& c : cases) {
    // Round 8 in KnockOut with Black down. With no side at five wins, the round becomes 9 and the
    // clock and fighters reset. With a winner, round, clock and Black's KO stay, and only phase
    // and phaseFrame change.
    state.match = MatchState{M::KnockOut, 120, 8, c.whiteWins, c.blackWins, 40, 2, 5.0};
    state.black = InAction(2, A::KO, 3, Posture::Recovery);
    AdvanceRound(state);
    EXPECT_EQ(state.match.phase, c.phase);
    // MatchOver counts from 0, while a new intro waits at -1.
    EXPECT_EQ(state.match.phaseFrame, c.phase == M::MatchOver ? 0 : -1);
    EXPECT_EQ(state.match.round, c.phase == M::MatchOver ? 8 : 9);
    EXPECT_EQ(state.match.timeLeft, c.phase == M::MatchOver ? 40 : kRoundFrames);
    EXPECT_EQ(state.black.action, c.phase == M::MatchOver ? A::KO : A::Tachi);
  }
}

// At four wins each an even round gives five each: a drawn match.
TEST_F(MatchFlowTest, EvenRoundAtFourAllIsADraw) {
  const struct {
    int32_t hp;
    int32_t timeLeft;
    MatchPhase closing;
  } cases[] = {{300, 100, M::DoubleKnockOut}, {1500, 1, M::TimeUp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.closing));
    // Both fighters throw a Blow from the same frame with equal hp. 300 hp ends at 0 on both
    // sides, a double knock-out. 1500 hp survives, and the last frame of the clock gives an even
    // time-up.
    state.match = MatchState{M::Combat, 30, 9, 4, 4, c.timeLeft, 1, 0.0};
    state.white = InAction(1, A::Blow, 9, Posture::Startup);
    state.black = InAction(2, A::Blow, 9, Posture::Startup);
    state.white.hp = state.black.hp = c.hp;
    MatchFrame();
    EXPECT_EQ(state.match.phase, c.closing);
    EXPECT_EQ(state.match.whiteWins, 5);
    EXPECT_EQ(state.match.blackWins, 5);
    // 240 updates end either closing phase, and at 5-5 the match ends rather than going to round
    // 10.
    for (int i = 0; i < 240; ++i) MatchFrame();
    EXPECT_EQ(state.match.phase, M::MatchOver);
    EXPECT_EQ(state.match.phaseFrame, 0);
  }
}

// MatchOver ends by itself after 240 updates, with no key: the music stops
// and the title screen follows; the result stays for the HUD.
TEST_F(MatchFlowTest, MatchOverEndsAfter240UpdatesAndStopsTheMusic) {
  state.match = MatchState{M::MatchOver, 0, 6, 5, 1, 900, 4, 12.0};
  // Updates 1 to 239 keep inMatch at 1 and post no event. Update 240 clears it and posts exactly
  // one event.
  for (int i = 1; i < 240; ++i) {
    MatchFrame();
    ASSERT_EQ(state.inMatch, 1) << i;
  }
  EXPECT_EQ(events.count, 0);
  MatchFrame();
  EXPECT_EQ(state.inMatch, 0);
  ASSERT_EQ(events.count, 1);
  EXPECT_EQ(events.list[0].kind, EventKind::MusicStop);
  EXPECT_EQ(state.match.phase, M::MatchOver);
  EXPECT_EQ(state.match.whiteWins, 5);
  EXPECT_EQ(state.match.blackWins, 1);
  EXPECT_EQ(state.match.round, 6);
}
}  // namespace

namespace {
// Once a round is decided the fighters still move: the fallen one's fall runs
// on, a reel plays out and carries the background, the red trail drains.
TEST_F(MatchFlowTest, FightersKeepMovingInEveryClosingPhase) {
  for (const M phase : {M::KnockOut, M::DoubleKnockOut, M::TimeUp, M::MatchOver}) {
    SCOPED_TRACE(static_cast<int>(phase));
    // Every phase gets the same score, clock 0 and scroll 100. White is in a hit reaction at frame
    // 5, and Black lies in KO at frame 3 with a 400 trail.
    state.match = MatchState{phase, 10, 3, 2, 1, 0, 4, 100.0};
    state.white = InAction(1, A::ChuudanKyouYarare, 5, Posture::Stunned, 60);
    state.white.hp = 1000;
    state.black = InAction(2, A::KO, 3, Posture::Recovery);
    state.black.hp = 0;
    state.black.hpTrail = 400;
    MatchFrame();
    // Both actions advance one frame in every closing phase, MatchOver included.
    EXPECT_EQ(state.white.actionFrame, 6);
    EXPECT_EQ(state.black.actionFrame, 4) << "the fall stopped";
    // Each hpTrail drains 7 per update: White's from full health, Black's from 400 to 393.
    EXPECT_EQ(state.white.hpTrail, kFullHealth - 7);
    EXPECT_EQ(state.black.hpTrail, 393);
    // The scroll step is the float 0.06 widened to double. The expectation widens the same float,
    // because a double 0.06 would not compare equal.
    EXPECT_EQ(state.match.scroll, 100.0 + static_cast<double>(0.06f)) << "the background stood still";
  }
}

// After a knock-out a blow still lands on the fallen fighter, with its sound,
// and the score stays; once time is up or the match is over nothing lands.
TEST_F(MatchFlowTest, BlowsOnTheFallenLandOnlyAfterAKnockOut) {
  const struct {
    MatchPhase phase;
    bool lands;
  } cases[] = {{M::KnockOut, true}, {M::DoubleKnockOut, true}, {M::TimeUp, false},
               {M::MatchOver, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    ClearEvents();
    // Black lies at 0 hp in KO at frame 30 while White's Blow is at frame 9, at a 2-1 score.
    state.match = MatchState{c.phase, 10, 3, 2, 1, 0, 4, 100.0};
    state.white = InAction(1, A::Blow, 9, Posture::Startup);
    state.black = InAction(2, A::KO, 30, Posture::Recovery);
    state.black.hp = 0;
    MatchFrame();
    // A landed hit restarts Black's action at frame 0; otherwise the KO just advances to 31.
    EXPECT_EQ(state.black.actionFrame, c.lands ? 0 : 31);
    EXPECT_EQ(Sounds(), c.lands ? std::vector<SoundEffect>{kBlowHit} : std::vector<SoundEffect>{});
    // Hitting a fighter already at 0 must not count another win or change the phase.
    EXPECT_EQ(state.match.whiteWins, 2);
    EXPECT_EQ(state.match.blackWins, 1);
    EXPECT_EQ(state.match.phase, c.phase);
  }
}

// A new attack starts in the closing phases too: only a press starts it.
TEST_F(MatchFlowTest, AFreeFighterStillAttacksAfterTheRoundIsDecided) {
  for (const M phase : {M::KnockOut, M::TimeUp, M::MatchOver}) {
    state.match = MatchState{phase, 10, 3, 2, 1, 0, 4, 100.0};
    // A fresh fighter with punch pressed enters Blow whatever the closing phase.
    state.white = RoundStartFighter(1);
    SetControls(1, kPunch);
    MatchFrame();
    EXPECT_EQ(state.white.action, A::Blow) << static_cast<int>(phase);
  }
}
}  // namespace
