#pragma once
#include "common/events.h"
#include "common/game_state.h"
#include "input/commands.h"

// One frame of the game's rules: the title's start test or a match frame
// (back to the title, the match update, its call-outs), then the frame is
// counted. It reads nothing but its arguments and does nothing but change the
// state and append to `events`, so it runs the same on any copy of a state:
// for local play, replays, re-simulation and the computer's look-ahead.
void StepGame(GameState& state, const FrameCommands& commands, FrameEvents& events);

// A punch of either player on either device, this frame.
bool StartPressed(const FrameCommands& commands);
bool BackPressed(const FrameCommands& commands);
