#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "match/match.h"
#include "rules_fixture.h"

namespace {
using namespace rules_test;
using A = FighterAction;
using M = MatchPhase;

// The test's own input source, so the game's generator sees only its own draws.
struct InputRng {
  uint64_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
  }
  bool OneIn(uint32_t n) { return n != 0 && Next() % n == 0; }
};

struct PlayerKeys {
  int crouch;
  int punch;
  int kick;
};
constexpr PlayerKeys kKeys[2] = {{Dik::S, Dik::A, Dik::D}, {Dik::Down, Dik::Left, Dik::Right}};

// How often a player presses each key in this match: passive matches run into
// time-ups, busy ones into knock-outs and trades.
constexpr uint32_t kPressOdds[] = {0, 400, 40, 6, 2};

void RandomKeys(InputRng& rng, uint32_t odds) {
  InputSnapshot& in = game.input;
  for (int i = 0; i < 256; ++i) in.keysPrev[i] = in.keys[i];
  for (const PlayerKeys& k : kKeys) {
    if (rng.OneIn(12)) in.keys[k.crouch] = static_cast<int8_t>(in.keys[k.crouch] ? 0 : 1);
    in.keys[k.punch] = rng.OneIn(odds) ? 1 : 0;
    in.keys[k.kick] = rng.OneIn(odds) ? 1 : 0;
  }
}

constexpr int32_t kActiveFrame[kAttackCount] = {10, 18, 10, 24};
constexpr int32_t kEndFrame[kAttackCount] = {36, 66, 48, 90};

bool IsGuardOrReel(FighterAction a) { return a >= A::ChuudanJakuGuard && a <= A::GedanKyouYarare; }

::testing::AssertionResult FighterIsSound(const Fighter& f, M phase) {
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure()
           << what << " (player " << int{f.playerId} << ", action " << static_cast<int>(f.action)
           << ", frame " << f.actionFrame << ", hp " << f.hp << ", trail " << f.hpTrail << ")";
  };
  if (f.hp < 0 || f.hp > kFullHealth) return fail("hp out of range");
  if ((f.hp == 0) != (f.action == A::KO)) return fail("hp 0 exactly when knocked out");
  if (f.hpTrail > kFullHealth || f.hpTrail < f.hp - 6) return fail("trail out of range");
  if ((f.reelFrames != 0) != IsGuardOrReel(f.action)) return fail("reelFrames outside a reel");
  Posture expected = Posture::Stunned;
  switch (f.action) {
    case A::Tachi:
    case A::TochuUp: expected = Posture::Standing; break;
    case A::Shagami:
    case A::TochuDown: expected = Posture::Crouching; break;
    case A::Blow:
    case A::Assult:
    case A::LowKick:
    case A::Sweep: {
      const auto i = static_cast<int32_t>(f.action) - 4;
      if (f.actionFrame < 0 || f.actionFrame >= kEndFrame[i]) return fail("attack overran");
      expected = f.actionFrame < kActiveFrame[i] ? Posture::Startup : Posture::Recovery;
      break;
    }
    case A::KO: expected = Posture::Recovery; break;
    default:
      if (f.actionFrame < 0 || f.actionFrame >= f.reelFrames) return fail("reel overran");
      break;
  }
  if (f.posture != expected) return fail("posture does not match action");
  if ((f.action == A::TochuUp || f.action == A::TochuDown) && f.actionFrame >= 5)
    return fail("half-way overran");
  if (f.queuedAction != kNone && (f.queuedAction < 4 || f.queuedAction > 7))
    return fail("queued action not an attack");
  if (f.pendingAttack != kNone && phase != M::TimeUp && phase != M::MatchOver)
    return fail("attack left undelivered");
  return ::testing::AssertionSuccess();
}

bool AllowedStep(M from, M to) {
  if (from == to) return true;
  switch (from) {
    case M::RoundIntro: return to == M::Combat;
    case M::Combat: return to == M::KnockOut || to == M::DoubleKnockOut || to == M::TimeUp;
    case M::KnockOut:
    case M::DoubleKnockOut:
    case M::TimeUp: return to == M::RoundIntro || to == M::MatchOver;
    case M::MatchOver: return false;
  }
  return false;
}

::testing::AssertionResult MatchIsSound(const MatchState& before, const MatchState& m) {
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure()
           << what << " (phase " << static_cast<int>(before.phase) << " -> "
           << static_cast<int>(m.phase) << ", frame " << m.phaseFrame << ", wins " << m.whiteWins
           << "-" << m.blackWins << ")";
  };
  if (!AllowedStep(before.phase, m.phase)) return fail("phase change not allowed");
  const bool changed = before.phase != m.phase;
  const int32_t firstFrame = m.phase == M::RoundIntro ? -1 : 0;
  if (m.phaseFrame != (changed ? firstFrame : before.phaseFrame + 1)) return fail("phaseFrame");
  const int32_t dw = m.whiteWins - before.whiteWins;
  const int32_t db = m.blackWins - before.blackWins;
  const bool judged = changed && before.phase == M::Combat;
  if (!judged && (dw != 0 || db != 0)) return fail("wins changed outside a judgement");
  if (judged && m.phase == M::KnockOut && dw + db != 1) return fail("knock-out scored");
  if (judged && m.phase == M::DoubleKnockOut && (dw != 1 || db != 1)) return fail("double KO");
  if (judged && m.phase == M::TimeUp && (dw + db < 1 || dw > 1 || db > 1)) return fail("time-up");
  if (m.whiteWins > 5 || m.blackWins > 5) return fail("more than five wins");
  if (m.phase == M::MatchOver && changed && m.whiteWins < 5 && m.blackWins < 5)
    return fail("match over before five wins");
  if (m.round < 1 || m.round > 9) return fail("round out of range");
  if (m.timeLeft < 0 || m.timeLeft > kRoundFrames) return fail("clock out of range");
  if (m.phase != M::Combat && !changed && m.timeLeft != before.timeLeft) return fail("clock ran");
  if (!(m.scroll >= 0.0 && m.scroll <= 640.0)) return fail("scroll out of range");
  if (m.stage != before.stage) return fail("stage changed within a match");
  return ::testing::AssertionSuccess();
}

struct RunSummary {
  int matches = 0;
  int phasesEntered[6] = {};
  int draws = 0;
};

class LongRunTest : public RulesTest {
 protected:
  // Plays `frames` frames of random input over back-to-back matches, checking
  // every frame. Over the first hashes.size() (compare) or `hashFrames`
  // (record) frames it records or compares each frame's state hash.
  RunSummary Run(int frames, uint64_t seed, std::vector<uint64_t>* record,
                 const std::vector<uint64_t>* compare, size_t hashFrames) {
    game = GameState{};
    SeedMt19937(game.random, 1234567U);
    ResetFake();
    Fake().recordDraws = false;
    InputRng rng{seed};
    RunSummary summary;
    uint32_t odds = 0;
    for (int frame = 0; frame < frames; ++frame) {
      if (game.inMatch == 0) {
        ResetMatch();
        game.inMatch = 1;
        odds = kPressOdds[rng.Next() % 5];
      }
      RandomKeys(rng, odds);
      const MatchState before = game.match;
      UpdateMatch();
      const MatchState& m = game.match;
      if (m.phase != before.phase) ++summary.phasesEntered[static_cast<int>(m.phase)];
      EXPECT_TRUE(MatchIsSound(before, m)) << "frame " << frame;
      EXPECT_TRUE(FighterIsSound(game.white, m.phase)) << "frame " << frame;
      EXPECT_TRUE(FighterIsSound(game.black, m.phase)) << "frame " << frame;
      if (game.inMatch == 0) {
        EXPECT_TRUE(m.phase == M::MatchOver && m.phaseFrame == 240) << "frame " << frame;
        ++summary.matches;
        if (m.whiteWins == 5 && m.blackWins == 5) ++summary.draws;
      }
      if (static_cast<size_t>(frame) < hashFrames) {
        const uint64_t hash = HashGameState(game);
        if (record) record->push_back(hash);
        if (compare && (*compare)[static_cast<size_t>(frame)] != hash) {
          ADD_FAILURE() << "runs diverge at frame " << frame;
          return summary;
        }
      }
      if (HasFailure()) return summary;
      if (frame % 4096 == 0) Fake().log.clear();
    }
    return summary;
  }
};

// A million frames with every invariant checked after each, replayed from the
// same seed: the state must hash the same on every frame.
TEST_F(LongRunTest, MillionRandomFramesKeepEveryInvariantAndReplayIdentically) {
  constexpr int kFrames = 1'000'000;
  constexpr size_t kReplayFrames = kFrames;
  constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ULL;
  std::vector<uint64_t> hashes;
  hashes.reserve(kReplayFrames);
  const RunSummary first = Run(kFrames, kSeed, &hashes, nullptr, kReplayFrames);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(hashes.size(), kReplayFrames);
  RecordProperty("matches", first.matches);
  RecordProperty("draws", first.draws);
  RecordProperty("doubleKnockOuts", first.phasesEntered[static_cast<int>(M::DoubleKnockOut)]);
  RecordProperty("timeUps", first.phasesEntered[static_cast<int>(M::TimeUp)]);
  // The run reached every way a round and a match can end.
  EXPECT_GT(first.matches, 50);
  EXPECT_GT(first.draws, 0);
  for (const M phase : {M::Combat, M::KnockOut, M::DoubleKnockOut, M::TimeUp, M::MatchOver})
    EXPECT_GT(first.phasesEntered[static_cast<int>(phase)], 0) << static_cast<int>(phase);

  Run(static_cast<int>(kReplayFrames), kSeed, nullptr, &hashes, kReplayFrames);
  // A different input seed must give a different game, or the hash sees nothing.
  std::vector<uint64_t> other;
  Run(1000, kSeed + 1, &other, nullptr, 1000);
  EXPECT_NE(std::vector<uint64_t>(hashes.begin(), hashes.begin() + 1000), other);
}
}  // namespace
