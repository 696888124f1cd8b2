#pragma once
#include <cstdint>

#include "common/game_state.h"
#include "input/commands.h"
#include "input/input_snapshot.h"
#include "training/readout.h"
#include "training/training.h"

// White is the player; Black the dummy, set with the function keys.
struct TrainingMode {
  TrainingState training;
  Readout readout;
};

TrainingMode NewTrainingMode(uint32_t seed);
// The dummy mode the function keys ask for this frame, then this frame's
// commands for the step: exactly what a replay of the session needs.
FrameCommands TrainingCommands(TrainingMode& mode, const InputSnapshot& in, int32_t trackCount);
// The step with the practice rules around it: the read-out sees the step's
// own result, then the clock and health are set back.
void TrainingStep(TrainingMode& mode, GameState& state, const FrameCommands& commands,
                  FrameEvents& events);

void StartTrainingMode(uint32_t seed);
// One pass of practice; false when Escape ends the program.
bool TrainingFrame();
