// PLACEHOLDER until the attack exchange lands.
#include "fighter/exchange.h"

const HitOutcome OutcomeTable[10] = {};
const AttackRow AttackTable[kAttackCount] = {};
void UpdateFighters() {}
void ReceiveAttack(Fighter&, int32_t) {}
void EnterKnockOut(Fighter&) {}
void PlayHitSound(int32_t) {}
