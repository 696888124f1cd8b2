#pragma once
#include <cstdint>

#include "common/types.h"
#include "match/match_state.h"

// The whole picture of a match frame, and the announcer's call-outs.
void DrawMatch();

// Pieces of the HUD, each computed afresh every frame.
int32_t HealthBarWidth(int32_t health);  // 0..250 pixels
int32_t ClockSeconds(int32_t timeLeft);  // frames left rounded up to seconds
int32_t ClockX(int32_t seconds);
Colour ClockColour(int32_t seconds);
Colour WinCounterColour(int32_t wins);
int32_t TimeUpPercent(int32_t health);
bool IsFinalRound(const MatchState& match);
// The round call of RoundIntro; -1 when there is none for the round.
KitHandle RoundCallFor(const MatchState& match);
