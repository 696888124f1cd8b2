#include "fighter/exchange.h"

#include "fighter/fighter.h"

namespace {
using enum HitOutcome;
using enum AttackLevel;
using A = FighterAction;

bool IsAttackIndex(int32_t attack) { return attack >= 0 && attack < kAttackCount; }

HitOutcome OutcomeOf(AttackLevel level, Posture posture) {
  return OutcomeTable[static_cast<int32_t>(level) * kPostureCount + static_cast<int32_t>(posture)];
}

void EnterReaction(Fighter& f, FighterAction action, int32_t reelFrames) {
  f.action = action;
  f.posture = Posture::Stunned;
  f.reelFrames = reelFrames;
  f.queuedAction = kNone;
  f.actionFrame = 0;
}

// Lowers hp by the hit's damage and enters its reaction; the reaction of a
// fatal hit is at once replaced by KO.
void TakeHit(Fighter& f, FighterAction action, int32_t reelFrames, int32_t damage) {
  EnterReaction(f, action, reelFrames);
  f.hp -= damage;
  if (f.hp <= 0) EnterKnockOut(f);
}
}  // namespace

// clang-format off
const HitOutcome OutcomeTable[2 * kPostureCount] = {
  //          Standing   Crouching  Recovery   Startup     Stunned
  /* Mid */   Guarded,   NormalHit, NormalHit, CounterHit, FollowUpHit,
  /* Low */   NormalHit, Guarded,   NormalHit, CounterHit, FollowUpHit,
};

const AttackRow AttackTable[kAttackCount] = {
  //            level dmgNorm dmgCtr dmgFol guard reelN reelC guardAction            reactionNormal          reactionCounter
  /* Blow    */ {Mid,   360,   540,   180,   23,   29,   32,  A::ChuudanJakuGuard,   A::ChuudanJakuYarare,  A::ChuudanChuuYarare},
  /* Assult  */ {Mid,   600,   900,   300,   51,   57,   60,  A::ChuudanKyouGuard,   A::ChuudanChuuYarare,  A::ChuudanKyouYarare},
  /* LowKick */ {Low,   180,   300,   100,   26,   41,   44,  A::GedanGuard,         A::GedanJakuYarare,    A::GedanChuuYarare},
  /* Sweep   */ {Low,   400,   600,   200,   45,   72,   78,  A::GedanGuard,         A::GedanChuuYarare,    A::GedanKyouYarare},
};
// clang-format on
static_assert(sizeof OutcomeTable / sizeof OutcomeTable[0] == 2 * kPostureCount);
static_assert(sizeof AttackTable / sizeof AttackTable[0] == kAttackCount);

void UpdateFighters(GameState& state, const FrameCommands& commands, FrameEvents& events) {
  UpdateFighter(state.white, commands.white, state.match);
  UpdateFighter(state.black, commands.black, state.match);
  // Once the round is decided by the clock, or the match is over, blows no
  // longer count; what is pending is wiped by the next reset.
  const MatchPhase phase = state.match.phase;
  if (phase == MatchPhase::TimeUp || phase == MatchPhase::MatchOver) return;
  // Take both before applying either, so attacks active on one frame trade.
  const int32_t towardWhite = state.black.pendingAttack;
  const int32_t towardBlack = state.white.pendingAttack;
  state.white.pendingAttack = kNone;
  state.black.pendingAttack = kNone;
  ReceiveAttack(state.white, towardWhite, events);
  ReceiveAttack(state.black, towardBlack, events);
}

void ReceiveAttack(Fighter& defender, int32_t attack, FrameEvents& events) {
  // Anything but a real attack number is "nothing arrives".
  if (!IsAttackIndex(attack)) return;
  const AttackRow& row = AttackTable[attack];
  switch (OutcomeOf(row.level, defender.posture)) {
    case Guarded:
      EnterReaction(defender, row.guardAction, row.guardFrames);
      EmitEffect(events, SoundEffect::guard);
      return;
    case NormalHit: TakeHit(defender, row.reactionNormal, row.reelNormal, row.damageNormal); break;
    case CounterHit:
      TakeHit(defender, row.reactionCounter, row.reelCounter, row.damageCounter);
      break;
    case FollowUpHit:
      TakeHit(defender, row.reactionNormal, row.reelNormal, row.damageFollowUp);
      break;
  }
  EmitHitSound(attack, events);
}

void EnterKnockOut(Fighter& fighter) {
  fighter.action = FighterAction::KO;
  fighter.posture = Posture::Recovery;
  fighter.reelFrames = 0;
  fighter.queuedAction = kNone;
  fighter.actionFrame = 0;
  fighter.hp = 0;
}

void EmitHitSound(int32_t attack, FrameEvents& events) {
  if (!IsAttackIndex(attack)) return;
  constexpr SoundEffect kHitSounds[kAttackCount] = {SoundEffect::blowhit, SoundEffect::assulthit,
                                                    SoundEffect::lowhit, SoundEffect::sweephit};
  EmitEffect(events, kHitSounds[attack]);
}
