#pragma once
#include <cstdint>

#include "common/random.h"
#include "fighter/fighter_record.h"
#include "match/match_state.h"

// Everything the game's rules read and write, as one plain value: a copy is a
// save, and tests, replays and the network step copies of it a frame at a
// time. Devices, image, sound and font handles are not state: they live with
// the code that reads or loads them.
struct GameState {
  Fighter white;
  Fighter black;
  MatchState match;
  Mt19937 random;
  int32_t inMatch;        // 0 title screen, 1 match running
  uint32_t frameCounter;  // passes since start-up, wraps
};

// A 64-bit hash of the rules' state (not of padding), for comparing runs frame
// by frame.
uint64_t HashGameState(const GameState& state);
