#pragma once
#include <cstdint>

#include "fighter/fighter_record.h"

enum class AttackLevel : int32_t { Mid, Low };
enum class HitOutcome : int32_t { Guarded, NormalHit, CounterHit, FollowUpHit };

struct AttackRow {
  AttackLevel level;
  int32_t damageNormal;
  int32_t damageCounter;
  int32_t damageFollowUp;
  int32_t guardFrames;
  int32_t reelNormal;
  int32_t reelCounter;
  FighterAction guardAction;
  FighterAction reactionNormal;
  FighterAction reactionCounter;
};

extern const HitOutcome OutcomeTable[2 * kPostureCount];  // index level * kPostureCount + posture
extern const AttackRow AttackTable[kAttackCount];

// Steps White then Black, then hands each one's pending attack to the other.
void UpdateFighters();
void ReceiveAttack(Fighter& defender, int32_t attack);
void EnterKnockOut(Fighter& fighter);
void PlayHitSound(int32_t attack);
