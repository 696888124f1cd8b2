// The rollback session without a network: saved states restore exactly,
// late commands correct the past without replaying its sounds, and two
// sessions fed each other's commands late agree on every confirmed frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "match/step.h"
#include "net/rollback.h"
#include "tests/net/net_driver.h"

namespace {
using net_test::RandomPlayer;
using net_test::SentCommand;

// Steps one session over random commands for both players, and after every
// frame goes back 1 to 8 frames and simulates again: the present must hash
// the same. `forget` undoes part of every save, as a save that missed a field.
int32_t SyncMismatches(uint32_t frames, bool forget) {
  RollbackSession s;
  StartSession(s, OnlineStartState(7), Side::White, 0, 2);
  RandomPlayer white{std::mt19937(11)}, black{std::mt19937(12)};
  int32_t mismatches = 0;
  for (uint32_t pass = 0; pass < frames; ++pass) {
    FrameEvents events{};
    AddRemoteCommand(s, s.frame, PackCommand(black.Next()));
    if (!AdvanceFrame(s, white.Next(), events)) return -1;
    if (forget) {
      GameState& save = s.saved[(s.frame - 1U) & (kSavedStates - 1U)];
      save.match.phaseFrame = s.state.match.phaseFrame;
    }
    const uint64_t present = HashGameState(s.state);
    for (uint32_t n = 1; n <= static_cast<uint32_t>(kMaxPrediction) && n <= s.frame; ++n) {
      Resimulate(s, s.frame - n);
      if (HashGameState(s.state) != present) ++mismatches;
    }
  }
  return mismatches;
}

TEST(SyncTest, RestoringAnyOfTheLastEightFramesSimulatesTheSamePresent) {
  EXPECT_EQ(SyncMismatches(100000, false), 0);
}

TEST(SyncTest, AFieldLeftOutOfTheSaveIsCaught) {
  EXPECT_GT(SyncMismatches(3000, true), 0);
}

TEST(RollbackSession, AddRemoteCommandTakesOnlyTheNextFrameInRange) {
  RollbackSession s;
  StartSession(s, OnlineStartState(1), Side::Black, 2, 0);
  struct Case {
    uint32_t frame;
    uint8_t bits;
    int32_t expected;
  };
  // clang-format off
  const Case cases[] = {
    {0, 0x02, 1},   // the next one
    {0, 0x02, 0},   // a duplicate
    {0, 0x04, 0},   // an old frame, even with other bits
    {2, 0x01, -1},  // a gap
    {1, 0x20, -1},  // bits no command has
    {1, 0xFF, -1},
    {1, 0x1F, 1},
    {33, 0x00, -1}, // past the window
    {2, 0x00, 1},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(AddRemoteCommand(s, c.frame, c.bits), c.expected) << c.frame << " " << int{c.bits};
  EXPECT_EQ(s.remoteNext, 3U);
}

TEST(RollbackSession, WaitsRatherThanGuessMoreThanEightFrames) {
  RollbackSession s;
  StartSession(s, OnlineStartState(1), Side::White, 2, 0);
  FrameEvents events{};
  for (int32_t i = 0; i < kMaxPrediction; ++i) ASSERT_TRUE(AdvanceFrame(s, PlayerCommand{}, events));
  const uint32_t localNext = s.localNext;
  EXPECT_FALSE(AdvanceFrame(s, PlayerCommand{true, true, false, true, false}, events));
  EXPECT_EQ(s.frame, static_cast<uint32_t>(kMaxPrediction));
  EXPECT_EQ(s.localNext, localNext);
  EXPECT_EQ(s.stalls, 1U);
  // One command from the other side frees one frame.
  EXPECT_EQ(AddRemoteCommand(s, 0, 0), 1);
  EXPECT_TRUE(AdvanceFrame(s, PlayerCommand{}, events));
  EXPECT_FALSE(AdvanceFrame(s, PlayerCommand{}, events));
}

struct LagCase {
  uint32_t lagPasses;  // one way, in passes
  int32_t delay;
  bool expectRollbacks;
};

class LaggedPair : public ::testing::TestWithParam<LagCase> {};

// Two sessions, each one's commands reaching the other `lag` passes later.
TEST_P(LaggedPair, AgreeOnEveryConfirmedFrameAndMatchAPlainRun) {
  const LagCase c = GetParam();
  RollbackSession sides[2];
  StartSession(sides[0], OnlineStartState(99), Side::White, c.delay, 3);
  StartSession(sides[1], OnlineStartState(99), Side::Black, c.delay, 3);
  RandomPlayer players[2] = {RandomPlayer{std::mt19937(5)}, RandomPlayer{std::mt19937(6)}};
  std::deque<SentCommand> wires[2];  // [i]: towards side i
  std::vector<uint8_t> history[2];  // every command each side entered, by frame
  uint32_t sentUpTo[2] = {0, 0};
  GameState plain = OnlineStartState(99);
  uint32_t compared = 0, leakedEvents = 0, heard = 0;
  const uint32_t passes = 12000;
  for (uint32_t pass = 0; pass < passes; ++pass) {
    for (int i = 0; i < 2; ++i) {
      RollbackSession& s = sides[i];
      net_test::Deliver(s, pass, wires[i]);
      FrameEvents events{};
      if (AdvanceFrame(s, players[i].Next(), events)) {
        // What was heard is exactly the new frame's, stepped again from its save.
        GameState again = s.saved[(s.frame - 1U) & (kSavedStates - 1U)];
        FrameEvents expected{};
        StepGame(again, CommandsForFrame(s, s.frame - 1U), expected);
        if (expected.count != events.count) ++leakedEvents;
        for (int32_t e = 0; e < events.count && e < expected.count; ++e)
          if (events.list[e].kind != expected.list[e].kind ||
              events.list[e].value != expected.list[e].value)
            ++leakedEvents;
        heard += static_cast<uint32_t>(events.count);
      }
      net_test::Send(s, sentUpTo[i], pass + c.lagPasses, wires[1 - i]);
      for (uint32_t f = sentUpTo[i]; f < s.localNext; ++f)
        history[i].push_back(s.local[f & (kCommandWindow - 1U)]);
      sentUpTo[i] = s.localNext;
    }
    // Every frame both have confirmed hashes the same on both, and the same
    // as the entered commands stepped plainly from the start.
    for (uint32_t f = compared;; ++f) {
      uint64_t a = 0, b = 0;
      if (!ConfirmedHash(sides[0], f, a) || !ConfirmedHash(sides[1], f, b)) break;
      ASSERT_EQ(a, b) << "frame " << f;
      FrameEvents events{};
      StepGame(plain,
               FrameCommands{UnpackCommand(history[0].at(f)), UnpackCommand(history[1].at(f)), 3},
               events);
      ASSERT_EQ(HashGameState(plain), a) << "frame " << f;
      compared = f + 1U;
    }
  }
  for (const RollbackSession& s : sides) {
    EXPECT_GT(s.frame, passes / 2U);
    EXPECT_LE(s.largestRollback, kMaxPrediction);
    EXPECT_EQ(s.rollbacks > 0, c.expectRollbacks);
  }
  EXPECT_GT(compared, passes / 2U);
  EXPECT_EQ(leakedEvents, 0U);
  EXPECT_GT(heard, 20U);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lags, LaggedPair, ::testing::Values(
    LagCase{0, 2, false},  // in time for the input delay
    LagCase{2, 2, false},
    LagCase{3, 0, true},
    LagCase{5, 2, true},
    LagCase{10, 1, true},  // past what may be guessed: waits
    LagCase{4, 8, false}));
// clang-format on
}  // namespace
