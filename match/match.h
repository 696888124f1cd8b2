#pragma once
#include "common/events.h"
#include "common/game_state.h"
#include "input/commands.h"

// Round 1 of a new match, on a stage drawn from the state's generator.
void ResetMatch(GameState& state);
// One frame of the match: the phase, the clock, both fighters, the judgement.
void UpdateMatch(GameState& state, const FrameCommands& commands, FrameEvents& events);
void JudgeRoundEnd(GameState& state);
void AdvanceRound(GameState& state);
// Back to the title, the music stopped: by R, or once the match is over.
void LeaveMatch(GameState& state, FrameEvents& events);
