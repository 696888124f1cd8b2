#pragma once
#include <cstdint>

#include "common/events.h"
#include "common/game_state.h"
#include "fighter/fighter_record.h"
#include "input/commands.h"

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

// Steps White then Black on their commands, then hands each one's pending
// attack to the other; guards and hits ask for their sounds.
void UpdateFighters(GameState& state, const FrameCommands& commands, FrameEvents& events);
void ReceiveAttack(Fighter& defender, int32_t attack, FrameEvents& events);
void EnterKnockOut(Fighter& fighter);
// The sound of an attack that hits; nothing for anything but an attack number.
void EmitHitSound(int32_t attack, FrameEvents& events);
