#pragma once
#include <cstdint>

#include "common/game_state.h"
#include "common/types.h"
#include "match/callouts.h"
#include "match/match_state.h"

// The whole picture of a match frame. It reads the state and changes nothing.
void DrawMatch(const GameState& state);

// Pieces of the HUD, each computed afresh every frame.
int32_t HealthBarWidth(int32_t health);  // 0..250 pixels
int32_t ClockSeconds(int32_t timeLeft);  // frames left rounded up to seconds
int32_t ClockX(int32_t seconds);
Colour ClockColour(int32_t seconds);
Colour WinCounterColour(int32_t wins);
int32_t TimeUpPercent(int32_t health);
