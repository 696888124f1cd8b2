#include "fighter/exchange.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace {
using namespace rules_test;
using A = FighterAction;
using P = Posture;

class ExchangeTest : public RulesTest {};

// A defender in each posture, in an action that holds that posture, with an
// attack buffered that the landing blow must wipe.
Fighter DefenderIn(Posture posture) {
  FighterAction action = A::Tachi;
  int32_t frame = 3;
  int32_t reel = 0;
  switch (posture) {
    case P::Standing: action = A::TochuUp; break;
    case P::Crouching: action = A::Shagami; break;
    case P::Recovery: action = A::Blow, frame = 12; break;
    case P::Startup: action = A::Sweep, frame = 5; break;
    case P::Stunned: action = A::ChuudanJakuGuard, reel = 23; break;
  }
  Fighter f = InAction(2, action, frame, posture, reel);
  f.queuedAction = static_cast<int32_t>(A::Assult);
  return f;
}

// Every attack against every posture: reaction, reel length, damage, sound.
TEST_F(ExchangeTest, OutcomeOfEveryAttackAgainstEveryPosture) {
  const struct {
    int32_t attack;
    Posture posture;
    FighterAction reaction;
    int32_t reel;
    int32_t damage;
    SoundEffect sound;
  } cases[] = {
      // clang-format off
      {0, P::Standing,  A::ChuudanJakuGuard,  23,   0, kGuard},
      {0, P::Crouching, A::ChuudanJakuYarare, 29, 360, kBlowHit},
      {0, P::Recovery,  A::ChuudanJakuYarare, 29, 360, kBlowHit},
      {0, P::Startup,   A::ChuudanChuuYarare, 32, 540, kBlowHit},
      {0, P::Stunned,   A::ChuudanJakuYarare, 29, 180, kBlowHit},
      {1, P::Standing,  A::ChuudanKyouGuard,  51,   0, kGuard},
      {1, P::Crouching, A::ChuudanChuuYarare, 57, 600, kAssultHit},
      {1, P::Recovery,  A::ChuudanChuuYarare, 57, 600, kAssultHit},
      {1, P::Startup,   A::ChuudanKyouYarare, 60, 900, kAssultHit},
      {1, P::Stunned,   A::ChuudanChuuYarare, 57, 300, kAssultHit},
      {2, P::Standing,  A::GedanJakuYarare,   41, 180, kLowHit},
      {2, P::Crouching, A::GedanGuard,        26,   0, kGuard},
      {2, P::Recovery,  A::GedanJakuYarare,   41, 180, kLowHit},
      {2, P::Startup,   A::GedanChuuYarare,   44, 300, kLowHit},
      {2, P::Stunned,   A::GedanJakuYarare,   41, 100, kLowHit},
      {3, P::Standing,  A::GedanChuuYarare,   72, 400, kSweepHit},
      {3, P::Crouching, A::GedanGuard,        45,   0, kGuard},
      {3, P::Recovery,  A::GedanChuuYarare,   72, 400, kSweepHit},
      {3, P::Startup,   A::GedanKyouYarare,   78, 600, kSweepHit},
      {3, P::Stunned,   A::GedanChuuYarare,   72, 200, kSweepHit},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "attack " << c.attack << " posture " << static_cast<int>(c.posture));
    ClearEvents();
    Fighter f = DefenderIn(c.posture);
    ReceiveAttack(f, c.attack, events);
    EXPECT_EQ(f.action, c.reaction);
    EXPECT_EQ(f.posture, P::Stunned);
    EXPECT_EQ(f.reelFrames, c.reel);
    EXPECT_EQ(f.hp, kFullHealth - c.damage);
    EXPECT_EQ(f.actionFrame, 0);
    EXPECT_EQ(f.queuedAction, kNone);
    EXPECT_EQ(Sounds(), std::vector<SoundEffect>{c.sound});
  }
}

TEST_F(ExchangeTest, NothingArrivingChangesNothing) {
  for (const int32_t attack : {-1, 4, 99, -2}) {
    ClearEvents();
    Fighter f = DefenderIn(P::Crouching);
    const Fighter before = f;
    ReceiveAttack(f, attack, events);
    EXPECT_TRUE(Fields(f) == Fields(before)) << attack;
    EXPECT_TRUE(Sounds().empty()) << attack;
  }
}

// A blow that takes hp to 0 or below knocks out with hp exactly 0, and the
// hit sound still plays; one point more survives.
TEST_F(ExchangeTest, KnockOutAtZeroHealthExactly) {
  const struct {
    int32_t hp;
    int32_t attack;
    Posture posture;
    int32_t hpAfter;
    FighterAction action;
  } cases[] = {
      // clang-format off
      {360, 0, P::Crouching, 0, A::KO},
      {361, 0, P::Crouching, 1, A::ChuudanJakuYarare},
      {100, 1, P::Startup, 0, A::KO},  // 900 counter damage, not -800
      {100, 2, P::Stunned, 0, A::KO},
      {101, 2, P::Stunned, 1, A::GedanJakuYarare},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    ClearEvents();
    Fighter f = DefenderIn(c.posture);
    f.hp = c.hp;
    ReceiveAttack(f, c.attack, events);
    EXPECT_EQ(f.hp, c.hpAfter);
    EXPECT_EQ(f.action, c.action);
    EXPECT_EQ(f.actionFrame, 0);
    EXPECT_EQ(f.queuedAction, kNone);
    if (c.action == A::KO) {
      EXPECT_EQ(f.posture, P::Recovery);
      EXPECT_EQ(f.reelFrames, 0);
    }
    EXPECT_EQ(Sounds().size(), 1u);
  }
}

// A fallen fighter is in Recovery: hit again, it re-enters KO from frame 0.
TEST_F(ExchangeTest, KnockedOutFighterHitAgainReentersKnockOut) {
  Fighter f = InAction(2, A::KO, 40, P::Recovery);
  f.hp = 0;
  ReceiveAttack(f, 3, events);
  EXPECT_EQ(f.action, A::KO);
  EXPECT_EQ(f.actionFrame, 0);
  EXPECT_EQ(f.hp, 0);
  EXPECT_EQ(f.reelFrames, 0);
  EXPECT_EQ(Sounds(), std::vector<SoundEffect>{kSweepHit});
}

// White's Blow and Black's LowKick become active on one frame: both land as
// NormalHits on attackers in Recovery, the attack aimed at White first (its
// sound plays first), and two fatal ones knock both out.
TEST_F(ExchangeTest, AttacksActiveOnTheSameFrameTrade) {
  const struct {
    int32_t hp;
    int32_t whiteHp, blackHp;
    FighterAction whiteAction, blackAction;
  } cases[] = {
      {kFullHealth, kFullHealth - 180, kFullHealth - 360, A::GedanJakuYarare, A::ChuudanJakuYarare},
      {150, 0, 0, A::KO, A::KO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    ClearEvents();
    state.white = InAction(1, A::Blow, 9, P::Startup);
    state.black = InAction(2, A::LowKick, 9, P::Startup);
    state.white.hp = state.black.hp = c.hp;
    UpdateBoth();
    EXPECT_EQ(state.white.hp, c.whiteHp);
    EXPECT_EQ(state.black.hp, c.blackHp);
    EXPECT_EQ(state.white.action, c.whiteAction);
    EXPECT_EQ(state.black.action, c.blackAction);
    EXPECT_EQ(state.white.pendingAttack, kNone);
    EXPECT_EQ(state.black.pendingAttack, kNone);
    EXPECT_EQ(Sounds(), (std::vector<SoundEffect>{kLowHit, kBlowHit}));
  }
}

// A counter hit replaces the defender's wind-up, so its attack never lands.
TEST_F(ExchangeTest, CounterHitCancelsTheDefendersAttack) {
  state.white = InAction(1, A::Assult, 17, P::Startup);
  state.black = InAction(2, A::Sweep, 10, P::Startup);
  UpdateBoth();
  EXPECT_EQ(state.black.action, A::ChuudanKyouYarare);
  EXPECT_EQ(state.black.hp, kFullHealth - 900);
  EXPECT_EQ(state.black.reelFrames, 60);
  for (int i = 0; i < 100; ++i) {
    UpdateBoth();
    ASSERT_EQ(state.white.hp, kFullHealth) << i;
  }
  EXPECT_EQ(Sounds(), std::vector<SoundEffect>{kAssultHit});
}

// Attacks land in every phase but TimeUp and MatchOver, where pending
// attacks are neither delivered nor cleared.
TEST_F(ExchangeTest, DeliveryByPhase) {
  const struct {
    MatchPhase phase;
    bool delivered;
  } cases[] = {
      {MatchPhase::Combat, true},         {MatchPhase::KnockOut, true},
      {MatchPhase::DoubleKnockOut, true}, {MatchPhase::TimeUp, false},
      {MatchPhase::MatchOver, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    ClearEvents();
    state.match.phase = c.phase;
    state.white = InAction(1, A::LowKick, 9, P::Startup);
    state.black = RoundStartFighter(2);
    UpdateBoth();
    EXPECT_EQ(state.black.hp, c.delivered ? kFullHealth - 180 : kFullHealth);
    EXPECT_EQ(state.black.action, c.delivered ? A::GedanJakuYarare : A::Tachi);
    EXPECT_EQ(state.white.pendingAttack, c.delivered ? kNone : 2);
    EXPECT_EQ(Sounds().size(), c.delivered ? 1u : 0u);
  }
}
}  // namespace
