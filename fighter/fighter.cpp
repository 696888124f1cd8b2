// PLACEHOLDER until the fighter rules land.
#include "fighter/fighter.h"

Fighter RoundStartFighter(int8_t playerId) {
  return Fighter{playerId, kFullHealth, kFullHealth, FighterAction::Tachi, -1, kNone,
                 Posture::Standing, 0, kNone};
}
void UpdateFighter(Fighter&) {}
void FinishAction(Fighter&) {}
void ChooseNextAction(Fighter&) {}
void QueueNextAction(Fighter&) {}
