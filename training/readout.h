#pragma once
#include <cstdint>

#include "common/events.h"
#include "common/game_state.h"
#include "input/commands.h"

inline constexpr int32_t kInputHistoryFrames = 60;

// What the training overlay shows, read off each step's states and events:
// the last hit's damage, the current combo's hits, the frame advantage of
// the last guard or hit (for the attacker), and both players' last second of
// commands (packed, newest at `inputCount - 1`).
struct Readout {
  int32_t lastDamage;
  int32_t comboHits;
  int32_t advantage;
  int8_t advantagePlayer;  // 1 White, 2 Black; 0 until an exchange has been measured
  // An exchange being timed: its attacker and defender, its frame, and the
  // frame each fighter became free after it (-1 while not yet).
  int8_t attacker;
  uint32_t exchangeFrame;
  int32_t freeAfter[2];
  bool timing;
  uint8_t inputs[2][kInputHistoryFrames];
  uint32_t inputCount;
};

// Reads one step: `before` and `after` are the states on either side of it,
// `events` what it asked for.
void ReadStep(Readout& r, const GameState& before, const GameState& after,
              const FrameCommands& commands, const FrameEvents& events);

// A fighter is free when it stands or crouches, or has just started an attack.
bool IsFree(const Fighter& f);
