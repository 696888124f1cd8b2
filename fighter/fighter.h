#pragma once
#include "fighter/fighter_record.h"
#include "input/commands.h"
#include "match/match_state.h"

// The state a fighter has at the start of every round.
Fighter RoundStartFighter(int8_t playerId);

// One frame of a fighter on its player's command: its action handler, the
// background scroll and the health trail. During the round introduction only
// actionFrame advances.
void UpdateFighter(Fighter& fighter, const PlayerCommand& command, MatchState& match);

void FinishAction(Fighter& fighter, const PlayerCommand& command);
void ChooseNextAction(Fighter& fighter, const PlayerCommand& command);
void QueueNextAction(Fighter& fighter, const PlayerCommand& command);
