#pragma once
#include <cstdint>

#include "app/options.h"
#include "common/game_state.h"
#include "input/commands.h"
#include "replay/replay.h"

// Runs passes of the given mode until Escape or the window closing ends the
// program.
void MainLoop(const Options& options = Options{});

// The pass without its pacing and message pump, in the mode the loop runs:
// input, Escape, commands, the step, sounds, the picture, present. False when
// Escape ends the program. Soaks and
// robustness tests drive the game with it as fast as the machine allows.
bool RunFrame();

// The pass of two players on this machine, whatever the mode.
bool LocalFrame();

// One pass of the game on the given commands, as every mode that plays the
// game shows it: recorded, stepped, heard, drawn and presented.
void PlayFrame(const FrameCommands& commands);

// Saves a recorded match in the replay folder; `tellPath` says where on
// stderr. A failure is said once a run and costs only that file.
void SaveMatchReplay(const Replay& replay, bool tellPath);

// One pass: input, Escape, a title or match frame, present, count, pace, pump.
// False when the loop must end.
bool RunPass();

// The game's own picture of a pass: the title, or the match, as the screen the
// pass began on (a pass that starts or ends a match keeps its first screen).
// A mode's overlay is drawn over it.
void DrawGameFrame(const GameState& state, bool matchFrame);

// Waits until at least 17 ms have passed since the previous pass's mark.
void PaceFrame();

inline constexpr int32_t kPassMillis = 17;
