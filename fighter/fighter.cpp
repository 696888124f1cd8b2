#include "fighter/fighter.h"

#include "common/game_state.h"
#include "input/input.h"
#include "match/scroll.h"

namespace {
struct AttackTiming {
  int32_t activeFrame;  // the pending attack is posted on this frame
  int32_t bufferFrom;   // presses from here on queue the next attack
  int32_t endFrame;     // the attack gives way to stance or the queued attack
};

// clang-format off
constexpr AttackTiming kAttackTimings[] = {
  //            active  buffer  end
  /* Blow    */ {  10,    26,    36 },
  /* Assult  */ {  18,    56,    66 },
  /* LowKick */ {  10,    38,    48 },
  /* Sweep   */ {  24,    80,    90 },
};
// clang-format on
static_assert(sizeof kAttackTimings / sizeof kAttackTimings[0] == kAttackCount);

// Presses in a guard or reel's last ten frames are kept for when it ends.
constexpr int32_t kReelBufferFrames = 10;
constexpr int32_t kTochuFrames = 5;
constexpr int32_t kTrailStep = 7;

void Enter(Fighter& f, FighterAction action, Posture posture) {
  f.action = action;
  f.actionFrame = 0;
  f.posture = posture;
}

void StartAttack(Fighter& f, FighterAction attack) { Enter(f, attack, Posture::Startup); }

// The attack the controls ask for this frame, or -1; kick wins over punch.
int32_t ChosenAttack(const Fighter& f) {
  const bool crouch = IsCrouchHeld(f);
  FighterAction chosen;
  if (IsKickPressed(f))
    chosen = crouch ? FighterAction::Sweep : FighterAction::Assult;
  else if (IsPunchPressed(f))
    chosen = crouch ? FighterAction::LowKick : FighterAction::Blow;
  else
    return kNone;
  return static_cast<int32_t>(chosen);
}

void UpdateTachi(Fighter& f) {
  if (IsCrouchHeld(f)) Enter(f, FighterAction::TochuDown, Posture::Crouching);
  ChooseNextAction(f);
}

void UpdateTochuUp(Fighter& f) {
  if (f.actionFrame >= kTochuFrames) Enter(f, FighterAction::Tachi, Posture::Standing);
  if (IsCrouchHeld(f)) Enter(f, FighterAction::TochuDown, Posture::Crouching);
  ChooseNextAction(f);
}

void UpdateShagami(Fighter& f) {
  if (!IsCrouchHeld(f)) Enter(f, FighterAction::TochuUp, Posture::Standing);
  ChooseNextAction(f);
}

void UpdateTochuDown(Fighter& f) {
  if (f.actionFrame >= kTochuFrames) Enter(f, FighterAction::Shagami, Posture::Crouching);
  if (!IsCrouchHeld(f)) Enter(f, FighterAction::TochuUp, Posture::Standing);
  ChooseNextAction(f);
}

void UpdateAttack(Fighter& f) {
  const int32_t index = static_cast<int32_t>(f.action) - static_cast<int32_t>(FighterAction::Blow);
  const AttackTiming& t = kAttackTimings[index];
  if (f.actionFrame == t.activeFrame) {
    f.pendingAttack = index;
    f.posture = Posture::Recovery;
  }
  if (f.actionFrame >= t.bufferFrom) QueueNextAction(f);
  if (f.actionFrame >= t.endFrame) FinishAction(f);
}

void UpdateGuardOrReel(Fighter& f) {
  if (f.actionFrame >= f.reelFrames - kReelBufferFrames) QueueNextAction(f);
  if (f.actionFrame >= f.reelFrames) {
    f.reelFrames = 0;
    FinishAction(f);
  }
}

void RunHandler(Fighter& f) {
  switch (f.action) {
    case FighterAction::Tachi: UpdateTachi(f); return;
    case FighterAction::TochuUp: UpdateTochuUp(f); return;
    case FighterAction::Shagami: UpdateShagami(f); return;
    case FighterAction::TochuDown: UpdateTochuDown(f); return;
    case FighterAction::Blow:
    case FighterAction::Assult:
    case FighterAction::LowKick:
    case FighterAction::Sweep: UpdateAttack(f); return;
    case FighterAction::ChuudanJakuGuard:
    case FighterAction::ChuudanKyouGuard:
    case FighterAction::GedanGuard:
    case FighterAction::ChuudanJakuYarare:
    case FighterAction::ChuudanChuuYarare:
    case FighterAction::ChuudanKyouYarare:
    case FighterAction::GedanJakuYarare:
    case FighterAction::GedanChuuYarare:
    case FighterAction::GedanKyouYarare: UpdateGuardOrReel(f); return;
    // A knocked-out fighter stays down until the next round resets it.
    case FighterAction::KO: return;
  }
}
}  // namespace

Fighter RoundStartFighter(int8_t playerId) {
  return Fighter{playerId, kFullHealth, kFullHealth, FighterAction::Tachi, -1, kNone,
                 Posture::Standing, 0, kNone};
}

void UpdateFighter(Fighter& fighter) {
  ++fighter.actionFrame;
  // The round call freezes both fighters; only their idle animation runs.
  if (game.match.phase == MatchPhase::RoundIntro) return;
  RunHandler(fighter);
  ScrollBackground(fighter);
  if (fighter.hpTrail > fighter.hp) fighter.hpTrail -= kTrailStep;
}

void FinishAction(Fighter& fighter) {
  Enter(fighter, FighterAction::Tachi, Posture::Standing);
  // Crouching is never buffered: the held control at this moment decides.
  if (IsCrouchHeld(fighter)) Enter(fighter, FighterAction::Shagami, Posture::Crouching);
  if (fighter.queuedAction != kNone)
    StartAttack(fighter, static_cast<FighterAction>(fighter.queuedAction));
  fighter.queuedAction = kNone;
}

void ChooseNextAction(Fighter& fighter) {
  const int32_t chosen = ChosenAttack(fighter);
  if (chosen != kNone) StartAttack(fighter, static_cast<FighterAction>(chosen));
}

void QueueNextAction(Fighter& fighter) {
  const int32_t chosen = ChosenAttack(fighter);
  if (chosen != kNone) fighter.queuedAction = chosen;
}
