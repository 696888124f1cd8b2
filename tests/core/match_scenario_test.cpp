#include <gtest/gtest.h>

#include <vector>

#include "match/match.h"
#include "rules_fixture.h"

namespace {
using namespace rules_test;
using M = MatchPhase;

struct Transition {
  int frame;  // number of the UpdateMatch call, from 1
  MatchPhase phase;
  int32_t round;
  int32_t whiteWins;
  int32_t blackWins;
  bool operator==(const Transition&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Transition& t) {
  return os << "{frame " << t.frame << ", phase " << static_cast<int>(t.phase) << ", round "
            << t.round << ", " << t.whiteWins << "-" << t.blackWins << "}";
}

class MatchScenarioTest : public RulesTest {
 protected:
  void ScriptFrame();
};

// Rounds 1-4: White kicks on every other frame while Black crouches, so three
// Assults (600 each on a crouching fighter) knock Black out. Rounds 5-8 the
// other way round. Round 9 nobody moves: an even time-up at 4-4 ends the
// match 5-5.
void MatchScenarioTest::ScriptFrame() {
  const int32_t round = state.match.round;
  const bool press = state.match.phaseFrame % 2 == 0;
  const Controls attack = press ? kKick : kIdle;
  if (round <= 4) {
    SetControls(1, attack);
    SetControls(2, kCrouch);
  } else if (round <= 8) {
    SetControls(1, kCrouch);
    SetControls(2, attack);
  } else {
    SetControls(1, kIdle);
    SetControls(2, kIdle);
  }
}

TEST_F(MatchScenarioTest, WholeMatchFromResetToTheTitleScreen) {
  ResetMatch(state);
  state.inMatch = 1;
  std::vector<Transition> seen;
  int frame = 0;
  while (state.inMatch == 1 && frame < 20000) {
    ++frame;
    const M before = state.match.phase;
    ScriptFrame();
    MatchFrame();
    const MatchState& m = state.match;
    if (m.phase != before) seen.push_back({frame, m.phase, m.round, m.whiteWins, m.blackWins});
    if (m.phase == M::KnockOut && m.phaseFrame == 0) {
      // The loser is down at exactly 0; the winner untouched.
      const bool whiteWon = m.round <= 4;
      EXPECT_EQ((whiteWon ? state.black : state.white).hp, 0) << frame;
      EXPECT_EQ((whiteWon ? state.white : state.black).hp, kFullHealth) << frame;
    }
  }
  std::vector<Transition> expected;
  // A knock-out round: 181 intro updates, the third Assult lands 151 updates
  // into the fight, 120 updates of knock-out.
  for (int32_t round = 1; round <= 8; ++round) {
    const int start = 452 * (round - 1);
    const int32_t white = round <= 4 ? round - 1 : 4;
    const int32_t black = round <= 4 ? 0 : round - 5;
    const int32_t whiteAfter = white + (round <= 4 ? 1 : 0);
    const int32_t blackAfter = black + (round <= 4 ? 0 : 1);
    expected.push_back({start + 181, M::Combat, round, white, black});
    expected.push_back({start + 332, M::KnockOut, round, whiteAfter, blackAfter});
    expected.push_back({start + 452, M::RoundIntro, round + 1, whiteAfter, blackAfter});
  }
  expected.push_back({3616 + 181, M::Combat, 9, 4, 4});
  expected.push_back({3797 + 2400, M::TimeUp, 9, 5, 5});
  expected.push_back({6197 + 240, M::MatchOver, 9, 5, 5});
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(state.inMatch, 0);
  EXPECT_EQ(frame, 6437 + 240);
  EXPECT_EQ(state.match.timeLeft, 0);
}
}  // namespace
