#pragma once
#include "fighter/fighter_record.h"

// The state a fighter has at the start of every round.
Fighter RoundStartFighter(int8_t playerId);

// One frame of a fighter: its action handler, the background scroll and the
// health trail. During the round introduction only actionFrame advances.
void UpdateFighter(Fighter& fighter);

void FinishAction(Fighter& fighter);
void ChooseNextAction(Fighter& fighter);
void QueueNextAction(Fighter& fighter);
