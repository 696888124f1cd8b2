#pragma once
#include <cstdint>

#include "common/game_state.h"
#include "common/random.h"
#include "fighter/fighter_record.h"
#include "input/commands.h"
#include "match/match_state.h"

// What the computer reads of one frame's state: both fighters as seen from
// its side, and where the match is.
struct CpuView {
  Fighter self;
  Fighter foe;
  MatchPhase phase;
  int32_t inMatch;
  uint32_t frameCounter;
};

// How well one level plays: how late it sees, how often it lets a chance go,
// picks the wrong guard or attack, counters a wind-up, and starts an attack
// of its own on a quiet frame.
struct CpuLevel {
  int32_t delay;
  int32_t respondPercent;
  int32_t misjudgePercent;
  int32_t counterPercent;
  int32_t attackPercent;
};

inline constexpr int32_t kCpuMinLevel = 1;
inline constexpr int32_t kCpuMaxLevel = 5;
inline constexpr int32_t kCpuDefaultLevel = 3;
// Longer than the longest delay: the ring holds every view still to be seen.
inline constexpr uint32_t kCpuHistory = 32;

// The computer player: its own generator, its level, the views it has taken
// in (a ring, newest at `seen - 1`), and what it remembers of its own hands.
struct CpuState {
  Mt19937 random;
  int32_t level;
  int8_t player;  // 1 White, 2 Black
  CpuView history[kCpuHistory];
  uint32_t seen;
  bool holdCrouch;
  bool punchWasDown;
  bool kickWasDown;
  int32_t busyFrames;  // frames left of the attack it last started itself
  uint32_t foeActionKey;  // the frame the foe's action it last judged began
  bool respond;
  bool misjudge;
  bool counter;
};

// A computer at `level` (clamped to 1..5) for `player`, its generator seeded
// with `seed`.
CpuState NewCpu(int32_t level, int8_t player, uint32_t seed);
// The seed of a computer that plays from `state` on: the same state, the
// same computer, so its matches replay exactly.
uint32_t CpuSeedOf(const GameState& state);

int32_t CpuDelay(const CpuState& cpu);
// Takes in the present state and answers with the command for this frame,
// chosen from what the state was `CpuDelay` frames ago.
PlayerCommand CpuCommand(CpuState& cpu, const GameState& now);
// The choice itself, from an old view only.
PlayerCommand CpuChoose(CpuState& cpu, const CpuView& delayed);
CpuView ViewOf(const GameState& state, int8_t player);
