#pragma once
#include <cstdint>

#include "common/events.h"
#include "common/game_state.h"
#include "common/random.h"
#include "input/commands.h"

enum class DummyMode : int32_t { Stand, Crouch, Random, Record, Playback };

inline constexpr int32_t kRefillDelayFrames = 60;
inline constexpr int32_t kRecordFrames = 600;

// The practice rules kept beside the game state: the dummy's mode and its
// recording, and how long each fighter has gone unhit.
struct TrainingState {
  DummyMode dummy;
  Mt19937 random;
  int32_t stanceFramesLeft;  // Random: frames until the dummy changes stance
  bool randomCrouch;
  uint8_t recording[kRecordFrames];  // packed commands
  int32_t recordLength;
  int32_t playbackFrame;
  int32_t framesSinceHit[2];  // White, Black
};

TrainingState NewTraining(uint32_t seed);
// Changes the dummy's mode; recording starts over empty, playback from its
// first frame.
void SetDummyMode(TrainingState& t, DummyMode mode);
// Black's command for this frame. `secondPlayer` is what Black's controls
// give, used and kept while recording.
PlayerCommand DummyCommand(TrainingState& t, const PlayerCommand& secondPlayer);
// The practice rules, as edits of the state after a step: the clock back to
// full, health refilled a second after the last hit, and a fighter one hit
// from falling lifted back to full so no round ends.
void ApplyTrainingRules(TrainingState& t, const GameState& before, GameState& after);
