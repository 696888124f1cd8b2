// The computer opponent: its levels form a ladder, it decides only from what
// it saw its reaction delay ago, and its matches replay exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/cpu_mode.h"
#include "cpu/cpu_levels.h"
#include "cpu_match.h"
#include "input/input_snapshot.h"

namespace {
using namespace cpu_test;

struct LadderRung {
  Side stronger;
  Side weaker;
  int32_t minPercent;
};

// clang-format off
constexpr LadderRung kLadder[] = {
  //  stronger  weaker           at least
  {  {2},       {1},              60 },
  {  {3},       {2},              60 },
  {  {4},       {3},              60 },
  {  {5},       {4},              60 },
  {  {5},       {1},              90 },
  {  {5},       kRandomPresser,   90 },
};
// clang-format on

TEST(CpuLadder, EachLevelBeatsTheOneBelow) {
  constexpr int32_t kMatches = 100;
  uint32_t seed = 1000;
  for (const LadderRung& rung : kLadder) {
    const int32_t won = MatchesWon(rung.stronger, rung.weaker, kMatches, seed);
    seed += 1000;
    if (rung.weaker.level == 0)
      std::printf("level %d against a random presser: %d of %d matches\n", rung.stronger.level,
                  won, kMatches);
    else
      std::printf("level %d against level %d: %d of %d matches\n", rung.stronger.level,
                  rung.weaker.level, won, kMatches);
    EXPECT_GE(won * 100, rung.minPercent * kMatches)
        << "level " << rung.stronger.level << " against " << rung.weaker.level;
  }
}

// Black is the computer, White presses from `whiteScript` up to `changeAt`
// and from `after` from then on. The computer's commands, frame by frame.
std::vector<PlayerCommand> CpuCommandsAgainst(int32_t level, const std::vector<PlayerCommand>& white,
                                              int32_t changeAt, uint32_t changedSeed,
                                              int32_t frames) {
  GameState s = MatchStart(77);
  CpuState cpu = NewCpu(level, 2, CpuSeedOf(s));
  Mt19937 changed{};
  SeedMt19937(changed, changedSeed);
  PlayerCommand last{};
  std::vector<PlayerCommand> out;
  for (int32_t f = 0; f < frames; ++f) {
    FrameCommands c{};
    c.white = f < changeAt ? white[static_cast<size_t>(f)] : RandomPress(changed, last);
    // The change starts with a sweep where the script had none, if it can.
    if (f == changeAt && !white[static_cast<size_t>(f)].kick && !last.kick)
      c.white = PlayerCommand{true, false, true, false, false};
    last = c.white;
    c.black = CpuCommand(cpu, s);
    out.push_back(c.black);
    FrameEvents events{};
    StepGame(s, c, events);
  }
  return out;
}

bool Same(const PlayerCommand& a, const PlayerCommand& b) { return PackCommand(a) == PackCommand(b); }

TEST(CpuSight, ChangingTheFoesFutureLeavesEarlierDecisionsAlone) {
  constexpr int32_t kFrames = 3000;
  Mt19937 random{};
  SeedMt19937(random, 5);
  std::vector<PlayerCommand> white;
  PlayerCommand last{};
  for (int32_t f = 0; f < kFrames; ++f) white.push_back(last = RandomPress(random, last));
  for (int32_t level = kCpuMinLevel; level <= kCpuMaxLevel; ++level) {
    const int32_t delay = kCpuLevels[level - 1].delay;
    const std::vector<PlayerCommand> base = CpuCommandsAgainst(level, white, kFrames, 0, kFrames);
    int32_t changedLater = 0;
    for (int32_t changeAt = 300; changeAt < kFrames - 300; changeAt += 45) {
      const std::vector<PlayerCommand> other =
          CpuCommandsAgainst(level, white, changeAt, static_cast<uint32_t>(changeAt), kFrames);
      // White's command on frame `changeAt` first shows in the state the
      // computer takes in on frame changeAt + 1, and reaches its choice
      // `delay` frames later.
      const int32_t lastBlind = changeAt + delay;
      for (int32_t f = 0; f <= lastBlind; ++f)
        ASSERT_TRUE(Same(base[static_cast<size_t>(f)], other[static_cast<size_t>(f)]))
            << "level " << level << " changed at " << changeAt << ", frame " << f;
      for (int32_t f = lastBlind + 1; f < kFrames; ++f)
        if (!Same(base[static_cast<size_t>(f)], other[static_cast<size_t>(f)])) {
          // The change does reach it, once it can have seen it.
          ++changedLater;
          break;
        }
    }
    EXPECT_GT(changedLater, 0) << "level " << level;
  }
}

TEST(CpuReplay, TheCommandsFedToTheStepReplayTheMatchExactly) {
  for (const auto& [white, black] : {std::pair{Side{5}, Side{3}}, {Side{1}, Side{2}}}) {
    const GameState start = MatchStart(4242);
    const MatchResult first = PlayMatch(white, black, start);
    // The same start, the same computers: the same commands to the frame.
    const MatchResult again = PlayMatch(white, black, start);
    ASSERT_EQ(first.commands.size(), again.commands.size());
    GameState played = start;
    GameState replayed = start;
    for (size_t f = 0; f < first.commands.size(); ++f) {
      ASSERT_EQ(PackCommand(first.commands[f].white), PackCommand(again.commands[f].white)) << f;
      ASSERT_EQ(PackCommand(first.commands[f].black), PackCommand(again.commands[f].black)) << f;
      FrameEvents e1{};
      FrameEvents e2{};
      StepGame(played, first.commands[f], e1);
      StepGame(replayed, again.commands[f], e2);
      ASSERT_EQ(HashGameState(played), HashGameState(replayed)) << f;
    }
    EXPECT_EQ(played.inMatch, 0);
    EXPECT_NE(first.whiteWins, first.blackWins);
  }
}

TEST(CpuMode, LevelFiveKnocksAnIdlePlayerOutInTheFirstRound) {
  InputSnapshot in{};
  in.keys[Dik::A] = 1;
  CpuMode mode = NewCpuMode(5);
  GameState s{};
  SeedMt19937(s.random, 99);
  for (int32_t f = 0; f < 4000 && s.match.phase != MatchPhase::KnockOut; ++f) {
    const FrameCommands c = CpuModeCommands(mode, s, in, 0);
    // The player presses start once, then leaves the controls alone.
    in.keysPrev[Dik::A] = in.keys[Dik::A];
    in.keys[Dik::A] = 0;
    FrameEvents events{};
    StepGame(s, c, events);
  }
  EXPECT_EQ(s.match.phase, MatchPhase::KnockOut);
  EXPECT_EQ(s.match.round, 1);
  EXPECT_EQ(s.match.blackWins, 1);
  EXPECT_EQ(s.white.hp, 0);
}

TEST(CpuMode, TheComputerIsSeededFromTheMatch) {
  // Two matches from different title states: the computer plays them differently.
  std::vector<uint8_t> runs[2];
  for (uint32_t seed : {1U, 2U}) {
    CpuMode mode = NewCpuMode(3);
    GameState s = MatchStart(seed);
    for (int32_t f = 0; f < 1500; ++f) {
      const FrameCommands c = CpuModeCommands(mode, s, InputSnapshot{}, 0);
      runs[seed - 1].push_back(PackCommand(c.black));
      FrameEvents events{};
      StepGame(s, c, events);
    }
  }
  EXPECT_NE(runs[0], runs[1]);
}
}  // namespace
