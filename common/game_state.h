#pragma once
#include <cstdint>

#include "common/random.h"
#include "fighter/fighter_record.h"
#include "input/input_snapshot.h"
#include "match/match_state.h"

// Everything the game's rules read and write, as one plain value: tests set it
// up, step it a frame at a time and compare copies. Image, sound and font
// handles are resources, not state, and live with the code that loads them.
struct GameState {
  Fighter white;
  Fighter black;
  MatchState match;
  InputSnapshot input;
  Mt19937 random;
  int32_t inMatch;        // 0 title screen, 1 match running
  uint32_t frameCounter;  // passes since start-up, wraps
};

extern GameState game;

// A 64-bit hash of the rules' state (not of padding, nor of the raw devices),
// for comparing runs frame by frame.
uint64_t HashGameState(const GameState& state);
