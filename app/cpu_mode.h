#pragma once
#include <cstdint>

#include "common/game_state.h"
#include "cpu/cpu_player.h"
#include "input/commands.h"
#include "input/input_snapshot.h"

// White is the player on this machine, Black the computer, which starts
// afresh, seeded from the state, on every match's first frame.
struct CpuMode {
  int32_t level;
  bool playing;
  CpuState cpu;
};

CpuMode NewCpuMode(int32_t level);
// This frame's commands for the step: exactly what a replay of the match
// needs to record.
FrameCommands CpuModeCommands(CpuMode& mode, const GameState& now, const InputSnapshot& in,
                              int32_t trackCount);

void StartCpuMode(int32_t level);
// One pass against the computer; false when Escape ends the program.
bool CpuFrame();
