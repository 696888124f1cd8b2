// Two online sessions in one process over real ENet sockets on 127.0.0.1,
// through the impairing relay. Once connected they run on a virtual clock, a
// millisecond a step, so seconds of play take a fraction of that.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "fighter/fighter_record.h"
#include "match/match_state.h"
#include "match/step.h"
#include "net/online.h"
#include "net/transport.h"
#include "replay/playback.h"
#include "replay/replay.h"
#include "tests/net/net_driver.h"
#include "tests/net/relay.h"

namespace {
using net_test::Impairment;
using net_test::RandomPlayer;
using net_test::Relay;

constexpr int32_t kPassMillis = 17;

struct Player {
  NetLink link{};
  OnlineSession session{};
  RandomPlayer input;
  int32_t offset = 0;  // where in the 17 ms its passes fall
  int32_t passMillis = kPassMillis;
  bool ticking = true;
  bool sawHit = false;
  std::set<std::pair<int32_t, int32_t>> results;  // wins at each match's end
};

struct Pair {
  Player host, joiner;
  Relay relay;
  int32_t now = 0;
  uint32_t compared = 0;  // confirmed frames compared on both sides
  bool hashesDiffer = false;
};

void Send(Player& p, const Outbox& out) { SendOutbox(p.link, out); }

void Tick(Player& p, int32_t now) {
  if (!p.ticking || (now - p.offset) % p.passMillis != 0) return;
  Outbox out{};
  FrameEvents events{};
  TickOnline(p.session, p.input.Next(), now, events, out);
  Send(p, out);
  const GameState& st = p.session.rollback.state;
  if (st.inMatch == 1 && (st.white.hp < st.white.hpTrail || st.black.hp < st.black.hpTrail))
    p.sawHit = true;
  if (st.inMatch == 1 && st.match.phase == MatchPhase::MatchOver)
    p.results.insert({st.match.whiteWins, st.match.blackWins});
}

void CompareConfirmed(Pair& t) {
  for (;;) {
    uint64_t a = 0, b = 0;
    if (!ConfirmedHash(t.host.session.rollback, t.compared, a) ||
        !ConfirmedHash(t.joiner.session.rollback, t.compared, b))
      return;
    if (a != b) t.hashesDiffer = true;
    ++t.compared;
  }
}

void Step(Pair& t) {
  ++t.now;
  PumpLink(t.host.link, t.host.session, t.now);
  PumpLink(t.joiner.link, t.joiner.session, t.now);
  PumpRelay(t.relay, t.now);
  Tick(t.host, t.now);
  Tick(t.joiner, t.now);
  CompareConfirmed(t);
}

// Connects through the relay on the real clock (ENet's own resends run on
// it), then hands over to the virtual one.
bool Connect(Pair& t, const Impairment& impairment, uint32_t seed, int32_t delay,
             uint64_t joinerRules = 0) {
  if (!OpenHostLink(t.host.link, 0)) return false;
  if (!net_test::OpenRelay(t.relay, t.host.link.port, impairment, seed)) return false;
  if (!OpenJoinLink(t.joiner.link, "127.0.0.1", t.relay.frontPort)) return false;
  const uint64_t rules = RulesHash();
  StartOnline(t.host.session, true, delay, seed * 7919U, 3, rules, 0, true);
  StartOnline(t.joiner.session, false, delay, 1, 0, joinerRules != 0 ? joinerRules : rules, 0,
              true);
  t.host.input.rng.seed(seed + 1);
  t.joiner.input.rng.seed(seed + 2);
  t.joiner.offset = 8;
  // White presses low and often, Black stands and punches now and then: the
  // matches end by knock-outs rather than time.
  t.host.input.backOdds = 0;
  t.host.input.crouchOdds = 25;
  t.host.input.punchOdds = 5;
  t.joiner.input.backOdds = 0;
  t.joiner.input.crouchOdds = 0;
  t.joiner.input.punchOdds = 25;
  t.joiner.input.kickOdds = 40;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto real = std::chrono::steady_clock::now() - start;
    const int32_t ms =
        static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(real).count());
    if (ms > 8000) return false;
    while (t.now < ms) {
      PumpLink(t.host.link, t.host.session, t.now + 1);
      PumpLink(t.joiner.link, t.joiner.session, t.now + 1);
      PumpRelay(t.relay, t.now + 1);
      ++t.now;
    }
    const OnlinePhase a = t.host.session.phase, b = t.joiner.session.phase;
    if (a != OnlinePhase::Connecting && b != OnlinePhase::Connecting) return true;
    enet_host_service(t.host.link.host, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Close(Pair& t) {
  CloseLink(t.joiner.link);
  CloseLink(t.host.link);
  net_test::CloseRelay(t.relay);
}

// The wins shown when a replayed match reached its end, and whether it did.
std::pair<int32_t, int32_t> ReplayedResult(const Replay& replay, bool& reachedEnd) {
  GameState st = ReplayStartState(replay.header);
  std::pair<int32_t, int32_t> result{-1, -1};
  reachedEnd = false;
  for (uint32_t f = 0; f < ReplayFrameCount(replay); ++f) {
    FrameEvents events{};
    StepGame(st, ReplayCommands(replay, f), events);
    if (st.inMatch == 1 && st.match.phase == MatchPhase::MatchOver) {
      result = {st.match.whiteWins, st.match.blackWins};
      reachedEnd = true;
    }
  }
  return result;
}

// Both sides keep every finished match, byte for byte the same file; each
// plays back to its stored hashes and to a result the players saw.
void CheckReplays(const Pair& t) {
  const std::vector<Replay>& mine = t.host.session.rollback.finished;
  const std::vector<Replay>& theirs = t.joiner.session.rollback.finished;
  ASSERT_FALSE(mine.empty());
  // One side may have confirmed the very end of the latest match a frame before the other.
  const size_t both = std::min(mine.size(), theirs.size());
  EXPECT_LE(std::max(mine.size(), theirs.size()) - both, 1U);
  for (size_t i = 0; i < both; ++i) {
    EXPECT_EQ(EncodeReplay(mine[i]), EncodeReplay(theirs[i])) << "match " << i;
    const VerifyResult v = VerifyReplay(mine[i]);
    EXPECT_TRUE(v.matches) << "match " << i << " frame " << v.badFrame;
    EXPECT_EQ(v.frames, ReplayFrameCount(mine[i]));
    bool reachedEnd = false;
    const std::pair<int32_t, int32_t> result = ReplayedResult(mine[i], reachedEnd);
    // Nobody presses back here: every match ends by its result.
    EXPECT_TRUE(reachedEnd) << "match " << i;
    EXPECT_EQ(t.host.results.count(result), 1U) << result.first << "-" << result.second;
  }
}

struct Cell {
  int32_t roundTripMillis;
  int32_t jitterMillis;
  uint32_t lossPerMille;
  int32_t delay;
};

class NetworkMatrix : public ::testing::TestWithParam<Cell> {};

TEST_P(NetworkMatrix, PlaysInStepWithBoundedRollbacks) {
  const Cell c = GetParam();
  const Impairment impairment{c.roundTripMillis / 2, c.jitterMillis, c.lossPerMille, 300, 10,
                              c.jitterMillis > 0 ? 20U : 0U};
  Pair t;
  ASSERT_TRUE(Connect(t, impairment, static_cast<uint32_t>(c.roundTripMillis) + c.lossPerMille,
                      c.delay));
  ASSERT_EQ(t.host.session.phase, OnlinePhase::Playing);
  ASSERT_EQ(t.joiner.session.phase, OnlinePhase::Playing);
  const int32_t start = t.now;
  const int32_t frames = 8000;
  while (t.now - start < frames * kPassMillis) Step(t);

  for (const Player* p : {&t.host, &t.joiner}) {
    const RollbackSession& r = p->session.rollback;
    EXPECT_EQ(p->session.phase, OnlinePhase::Playing) << OnlineEndText(p->session.end);
    EXPECT_GT(r.frame, static_cast<uint32_t>(frames * 9 / 10));
    EXPECT_LE(r.largestRollback, kMaxPrediction);
    if (c.roundTripMillis / 2 > c.delay * kPassMillis) {
      EXPECT_GT(r.rollbacks, 0U);
    }
    EXPECT_TRUE(p->sawHit);
  }
  EXPECT_FALSE(t.hashesDiffer);
  EXPECT_GT(t.compared, static_cast<uint32_t>(frames * 8 / 10));
  EXPECT_FALSE(t.host.results.empty());
  EXPECT_EQ(t.host.results, t.joiner.results);
  if (c.lossPerMille > 0) {
    EXPECT_GT(t.relay.lost, 0U);
  }
  CheckReplays(t);
  Close(t);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loopback, NetworkMatrix, ::testing::Values(
    //   round trip  jitter  loss ‰  delay
    Cell{  0,         0,       0,     2},
    Cell{  0,         0,     100,     2},
    Cell{ 50,         5,      10,     2},
    Cell{100,        20,      30,     2},
    Cell{150,        10,       0,     0},
    Cell{150,        20,     100,     2},
    Cell{ 80,        10,      50,     8}));
// clang-format on

// The host's clock runs 6 % fast: it holds back now and then instead of
// running into the guessing limit, and the two stay within a few frames.
TEST(OnlineSession, TheSideAheadHoldsBack) {
  Pair t;
  ASSERT_TRUE(Connect(t, Impairment{40, 5, 10, 0, 0, 0}, 8, 2));
  t.host.passMillis = 16;
  uint32_t largestGap = 0;
  const int32_t start = t.now;
  while (t.now - start < 3000 * kPassMillis) {
    Step(t);
    const uint32_t a = t.host.session.rollback.frame, b = t.joiner.session.rollback.frame;
    if (t.now - start > 2000) largestGap = std::max(largestGap, a > b ? a - b : b - a);
  }
  const OnlineSession& host = t.host.session;
  EXPECT_GT(host.syncWaits, 100U);
  EXPECT_LE(largestGap, 5U);
  EXPECT_LT(host.rollback.stalls, host.rollback.frame / 100U);
  EXPECT_FALSE(t.hashesDiffer);
  Close(t);
}

TEST(OnlineSession, ACorruptedSideIsADesyncOnBoth) {
  Pair t;
  ASSERT_TRUE(Connect(t, Impairment{30, 5, 20, 0, 0, 0}, 3, 2));
  while (t.host.session.rollback.frame < 300) Step(t);
  // Everything the host could go back to is wrong too.
  RollbackSession& r = t.host.session.rollback;
  r.state.black.hp -= 1;
  for (GameState& saved : r.saved) saved.black.hp -= 1;
  const int32_t corruptedAt = t.now;
  while (t.now - corruptedAt < 4000 && (t.host.session.phase == OnlinePhase::Playing ||
                                        t.joiner.session.phase == OnlinePhase::Playing))
    Step(t);
  EXPECT_EQ(t.host.session.end, OnlineEnd::Desync);
  EXPECT_EQ(t.joiner.session.end, OnlineEnd::Desync);
  // Each side still holds the match under way for its replay: the same
  // commands as far as both confirmed them, and the sound side's plays back.
  ReplayRecorder& mine = t.host.session.rollback.recorder;
  ReplayRecorder& theirs = t.joiner.session.rollback.recorder;
  ASSERT_TRUE(mine.recording);
  ASSERT_TRUE(theirs.recording);
  const Replay a = FinishReplay(mine), b = FinishReplay(theirs);
  const size_t common = std::min(a.commands.size(), b.commands.size());
  EXPECT_GT(common, 200U);
  EXPECT_TRUE(std::equal(a.commands.begin(), a.commands.begin() + static_cast<long>(common),
                         b.commands.begin()));
  EXPECT_TRUE(VerifyReplay(b).matches);
  Close(t);
}

TEST(OnlineSession, ASilentPeerIsDroppedAfterFiveSeconds) {
  Pair t;
  ASSERT_TRUE(Connect(t, Impairment{20, 0, 0, 0, 0, 0}, 4, 2));
  while (t.host.session.rollback.frame < 120) Step(t);
  // Everything is lost from here on, both ways.
  t.relay.impairment.lossPerMille = 1000;
  const int32_t silentFrom = t.now;
  while (t.now - silentFrom < 7000 && t.host.session.phase == OnlinePhase::Playing) Step(t);
  EXPECT_EQ(t.host.session.end, OnlineEnd::Silent);
  EXPECT_GE(t.now - silentFrom, kSilenceMillis);
  EXPECT_LE(t.now - silentFrom, kSilenceMillis + 60);
  Close(t);
}

TEST(OnlineSession, AGoodbyeEndsTheOtherSide) {
  Pair t;
  ASSERT_TRUE(Connect(t, Impairment{20, 0, 0, 0, 0, 0}, 5, 2));
  while (t.host.session.rollback.frame < 60) Step(t);
  Outbox out{};
  SayGoodbye(t.joiner.session, GoodbyeReason::Quit, out);
  Send(t.joiner, out);
  t.joiner.ticking = false;
  const int32_t leftAt = t.now;
  while (t.now - leftAt < 2000 && t.host.session.phase == OnlinePhase::Playing) Step(t);
  EXPECT_EQ(t.host.session.end, OnlineEnd::OpponentLeft);
  EXPECT_LT(t.now - leftAt, 200);
  Close(t);
}

TEST(OnlineSession, OtherRulesAreRefusedOnBothSides) {
  Pair t;
  ASSERT_TRUE(Connect(t, Impairment{10, 0, 0, 0, 0, 0}, 6, 2, RulesHash() ^ 1U));
  for (int i = 0; i < 500 && (t.host.session.phase != OnlinePhase::Ended ||
                              t.joiner.session.phase != OnlinePhase::Ended);
       ++i)
    Step(t);
  EXPECT_EQ(t.host.session.phase, OnlinePhase::Ended);
  EXPECT_EQ(t.joiner.session.phase, OnlinePhase::Ended);
  EXPECT_TRUE(t.host.session.end == OnlineEnd::RulesDiffer ||
              t.host.session.end == OnlineEnd::Refused);
  EXPECT_TRUE(t.joiner.session.end == OnlineEnd::RulesDiffer ||
              t.joiner.session.end == OnlineEnd::Refused);
  Close(t);
}
}  // namespace
