#pragma once
#include "match/match_state.h"

void ResetMatch();
void UpdateMatch();
void JudgeRoundEnd();
void AdvanceRound();
