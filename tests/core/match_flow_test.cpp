#include <gtest/gtest.h>

#include "audio/bgm.h"
#include "common/random.h"
#include "match/match.h"
#include "rules_fixture.h"

namespace {
using namespace rules_test;
using A = FighterAction;
using M = MatchPhase;

class MatchFlowTest : public RulesTest {
 protected:
  void TearDown() override {
    bgmList = BgmList{};
    RulesTest::TearDown();
  }
};

void ExpectRoundStart(const Fighter& f, int8_t player) {
  EXPECT_TRUE(Fields(f) == Fields(RoundStartFighter(player)));
  EXPECT_EQ(f.playerId, player);
  EXPECT_EQ(f.hp, kFullHealth);
  EXPECT_EQ(f.actionFrame, -1);
  EXPECT_EQ(f.pendingAttack, kNone);
  EXPECT_EQ(f.queuedAction, kNone);
}

void Dirty() {
  game.white = InAction(1, A::KO, 40, Posture::Recovery);
  game.white.hp = 0;
  game.white.pendingAttack = 2;
  game.black = InAction(2, A::Sweep, 50, Posture::Recovery);
  game.black.queuedAction = 4;
  game.black.hp = 77;
  game.match = MatchState{M::MatchOver, 200, 7, 5, 3, 0, 6, 333.5};
}

TEST_F(MatchFlowTest, ResetMatchStartsRoundOneOnAStageDrawnFromTheGameGenerator) {
  SeedMt19937(game.random, 20240611U);
  for (int match = 0; match < 12; ++match) {
    Dirty();
    Mt19937 expected = game.random;
    const int32_t stage = ScaleDrawToIndex(NextMt19937(expected), 8);
    ResetMatch();
    ExpectRoundStart(game.white, 1);
    ExpectRoundStart(game.black, 2);
    const MatchState& m = game.match;
    EXPECT_EQ(m.phase, M::RoundIntro);
    EXPECT_EQ(m.phaseFrame, -1);
    EXPECT_EQ(m.round, 1);
    EXPECT_EQ(m.whiteWins, 0);
    EXPECT_EQ(m.blackWins, 0);
    EXPECT_EQ(m.timeLeft, kRoundFrames);
    EXPECT_EQ(m.stage, stage);
    EXPECT_EQ(m.scroll, 0.0);
    // Exactly one draw was taken.
    EXPECT_EQ(NextMt19937(game.random), NextMt19937(expected));
  }
}

TEST_F(MatchFlowTest, RoundIntroLasts181UpdatesWithTheClockStopped) {
  ResetMatch();
  for (int i = 1; i <= 180; ++i) {
    SetControls(1, kKick);
    SetControls(2, kPunch);
    UpdateMatch();
    ASSERT_EQ(game.match.phase, M::RoundIntro) << i;
    ASSERT_EQ(game.match.phaseFrame, i - 1);
  }
  UpdateMatch();
  EXPECT_EQ(game.match.phase, M::Combat);
  EXPECT_EQ(game.match.phaseFrame, 0);
  EXPECT_EQ(game.match.timeLeft, kRoundFrames);
  EXPECT_EQ(game.white.action, A::Tachi);
  EXPECT_EQ(game.white.actionFrame, 180);
  UpdateMatch();
  EXPECT_EQ(game.match.timeLeft, kRoundFrames - 1);
  EXPECT_EQ(game.match.phaseFrame, 1);
}

TEST_F(MatchFlowTest, JudgeRoundEndByHealthAndClock) {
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
    game.match = MatchState{M::Combat, 57, 2, 0, 0, c.timeLeft, 3, 10.0};
    game.white.hp = c.white;
    game.black.hp = c.black;
    JudgeRoundEnd();
    EXPECT_EQ(game.match.phase, c.phase);
    EXPECT_EQ(game.match.phaseFrame, c.phase == M::Combat ? 57 : 0);
    EXPECT_EQ(game.match.whiteWins, c.whiteWins);
    EXPECT_EQ(game.match.blackWins, c.blackWins);
  }
}

// On the last tick of the clock a Blow knocks Black out: KnockOut, not TimeUp.
TEST_F(MatchFlowTest, KnockOutOnTheFrameTheClockRunsOut) {
  game.match.timeLeft = 1;
  game.white = InAction(1, A::Blow, 9, Posture::Startup);
  game.black = InAction(2, A::Shagami, 9, Posture::Crouching);
  game.black.hp = 360;
  SetControls(2, kCrouch);
  UpdateMatch();
  EXPECT_EQ(game.match.timeLeft, 0);
  EXPECT_EQ(game.match.phase, M::KnockOut);
  EXPECT_EQ(game.match.whiteWins, 1);
  EXPECT_EQ(game.match.blackWins, 0);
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
    game.match = MatchState{c.phase, 0, 3, 4, 2, 17, 5, 77.5};
    game.white = InAction(1, A::Tachi, 0, Posture::Standing);
    game.white.hp = 500;
    game.black = InAction(2, A::KO, 0, Posture::Recovery);
    game.black.hp = 0;
    for (int i = 1; i < c.length; ++i) {
      UpdateMatch();
      ASSERT_EQ(game.match.phase, c.phase) << i;
    }
    EXPECT_EQ(game.match.timeLeft, 17);
    UpdateMatch();
    const MatchState& m = game.match;
    EXPECT_EQ(m.phase, M::RoundIntro);
    EXPECT_EQ(m.phaseFrame, -1);
    EXPECT_EQ(m.round, 4);
    EXPECT_EQ(m.whiteWins, 4);
    EXPECT_EQ(m.blackWins, 2);
    EXPECT_EQ(m.timeLeft, kRoundFrames);
    EXPECT_EQ(m.stage, 5);
    EXPECT_EQ(m.scroll, 77.5);
    ExpectRoundStart(game.white, 1);
    ExpectRoundStart(game.black, 2);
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
    game.match = MatchState{M::KnockOut, 120, 8, c.whiteWins, c.blackWins, 40, 2, 5.0};
    game.black = InAction(2, A::KO, 3, Posture::Recovery);
    AdvanceRound();
    EXPECT_EQ(game.match.phase, c.phase);
    EXPECT_EQ(game.match.phaseFrame, c.phase == M::MatchOver ? 0 : -1);
    EXPECT_EQ(game.match.round, c.phase == M::MatchOver ? 8 : 9);
    EXPECT_EQ(game.match.timeLeft, c.phase == M::MatchOver ? 40 : kRoundFrames);
    EXPECT_EQ(game.black.action, c.phase == M::MatchOver ? A::KO : A::Tachi);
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
    game.match = MatchState{M::Combat, 30, 9, 4, 4, c.timeLeft, 1, 0.0};
    game.white = InAction(1, A::Blow, 9, Posture::Startup);
    game.black = InAction(2, A::Blow, 9, Posture::Startup);
    game.white.hp = game.black.hp = c.hp;
    UpdateMatch();
    EXPECT_EQ(game.match.phase, c.closing);
    EXPECT_EQ(game.match.whiteWins, 5);
    EXPECT_EQ(game.match.blackWins, 5);
    for (int i = 0; i < 240; ++i) UpdateMatch();
    EXPECT_EQ(game.match.phase, M::MatchOver);
    EXPECT_EQ(game.match.phaseFrame, 0);
  }
}

// MatchOver ends by itself after 240 updates, with no key: the music stops
// and the title screen follows; the result stays for the HUD.
TEST_F(MatchFlowTest, MatchOverEndsAfter240UpdatesAndStopsTheMusic) {
  bgmList.present = true;
  bgmList.bgmCount = 2;
  bgmList.entries[0] = 71;
  bgmList.entries[1] = 72;
  StopAllBgm();
  const std::vector<std::string> stopAll = Fake().log;
  ResetFake();

  game.match = MatchState{M::MatchOver, 0, 6, 5, 1, 900, 4, 12.0};
  for (int i = 1; i < 240; ++i) {
    UpdateMatch();
    ASSERT_EQ(game.inMatch, 1) << i;
  }
  EXPECT_TRUE(FakeCalls("StopSoundHandle").empty());
  UpdateMatch();
  EXPECT_EQ(game.inMatch, 0);
  EXPECT_EQ(Fake().log, stopAll);
  EXPECT_EQ(game.match.phase, M::MatchOver);
  EXPECT_EQ(game.match.whiteWins, 5);
  EXPECT_EQ(game.match.blackWins, 1);
  EXPECT_EQ(game.match.round, 6);
}
}  // namespace
