#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input/input.h"
#include "match/match.h"
#include "rules_fixture.h"
#include "tests/support/input_rng.h"
#include "tests/support/rules_invariants.h"

namespace {
using namespace rules_test;
using rules_invariants::FighterIsSound;
using rules_invariants::MatchIsSound;
using A = FighterAction;
using M = MatchPhase;

using test_support::InputRng;

struct PlayerKeys {
  int crouch;
  int punch;
  int kick;
};
constexpr PlayerKeys kKeys[2] = {{Dik::S, Dik::A, Dik::D}, {Dik::Down, Dik::Left, Dik::Right}};

// How often a player presses each key in this match: passive matches run into
// time-ups, busy ones into knock-outs and trades.
constexpr uint32_t kPressOdds[] = {0, 400, 40, 6, 2};

void RandomKeys(InputRng& rng, uint32_t odds, InputSnapshot& in) {
  for (int i = 0; i < 256; ++i) in.keysPrev[i] = in.keys[i];
  for (const PlayerKeys& k : kKeys) {
    if (rng.OneIn(12)) in.keys[k.crouch] = static_cast<int8_t>(in.keys[k.crouch] ? 0 : 1);
    in.keys[k.punch] = rng.OneIn(odds) ? 1 : 0;
    in.keys[k.kick] = rng.OneIn(odds) ? 1 : 0;
  }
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
    state = GameState{};
    SeedMt19937(state.random, 1234567U);
    InputSnapshot in{};
    InputRng rng{seed};
    RunSummary summary;
    uint32_t odds = 0;
    for (int frame = 0; frame < frames; ++frame) {
      if (state.inMatch == 0) {
        ResetMatch(state);
        state.inMatch = 1;
        odds = kPressOdds[rng.Next() % 5];
      }
      RandomKeys(rng, odds, in);
      commands = CommandsFromSnapshot(in, kDefaultBindings, 0);
      const MatchState before = state.match;
      ClearEvents();
      MatchFrame();
      const MatchState& m = state.match;
      if (m.phase != before.phase) ++summary.phasesEntered[static_cast<int>(m.phase)];
      EXPECT_TRUE(MatchIsSound(before, m)) << "frame " << frame;
      EXPECT_TRUE(FighterIsSound(state.white, m.phase)) << "frame " << frame;
      EXPECT_TRUE(FighterIsSound(state.black, m.phase)) << "frame " << frame;
      if (state.inMatch == 0) {
        EXPECT_TRUE(m.phase == M::MatchOver && m.phaseFrame == 240) << "frame " << frame;
        ++summary.matches;
        if (m.whiteWins == 5 && m.blackWins == 5) ++summary.draws;
      }
      if (static_cast<size_t>(frame) < hashFrames) {
        const uint64_t hash = HashGameState(state);
        if (record) record->push_back(hash);
        if (compare && (*compare)[static_cast<size_t>(frame)] != hash) {
          ADD_FAILURE() << "runs diverge at frame " << frame;
          return summary;
        }
      }
      if (HasFailure()) return summary;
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
