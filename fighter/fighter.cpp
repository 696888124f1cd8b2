/*
 * Steps one fighter a frame at a time. UpdateFighter advances actionFrame; outside the round
 * intro, RunHandler then picks a handler by action. The stance handlers move between standing and
 * crouching through TochuUp and TochuDown and start attacks. UpdateAttack posts the blow and
 * buffers presses, and guards and reels count to reelFrames. FinishAction starts any attack that
 * QueueNextAction held back.
 */
#include "fighter/fighter.h"

#include "fighter/attack_timing.h"
#include "match/scroll.h"

namespace {
using Command = PlayerCommand;

// TochuUp and TochuDown last this many frames before settling into Tachi or Shagami.
constexpr int32_t kTochuFrames = 5;
// hpTrail falls this much each frame while it is above hp, so a 360-point hit takes 52 frames to
// catch up.
constexpr int32_t kTrailStep = 7;

// UpdateFighter increments before handlers run, so a handler first sees a new action at frame 1.
void Enter(Fighter& f, FighterAction action, Posture posture) {
  f.action = action;
  f.actionFrame = 0;
  f.posture = posture;
}

void StartAttack(Fighter& f, FighterAction attack) { Enter(f, attack, Posture::Startup); }

// The attack the controls ask for this frame, or -1; kick wins over punch.
int32_t ChosenAttack(const Command& c) {
  const bool crouch = c.crouch;
  FighterAction chosen;
  if (c.kick)
    chosen = crouch ? FighterAction::Sweep : FighterAction::Assult;
  else if (c.punch)
    chosen = crouch ? FighterAction::LowKick : FighterAction::Blow;
  else
    return kNone;
  return static_cast<int32_t>(chosen);
}

void UpdateTachi(Fighter& f, const Command& c) {
  // ChooseNextAction runs after the crouch, so a crouching press starts LowKick or Sweep at once
  // and replaces TochuDown.
  if (c.crouch) Enter(f, FighterAction::TochuDown, Posture::Crouching);
  ChooseNextAction(f, c);
}

void UpdateTochuUp(Fighter& f, const Command& c) {
  // A finished pass settles into Tachi first; a held crouch then turns it straight into TochuDown,
  // restarting the count.
  if (f.actionFrame >= kTochuFrames) Enter(f, FighterAction::Tachi, Posture::Standing);
  if (c.crouch) Enter(f, FighterAction::TochuDown, Posture::Crouching);
  ChooseNextAction(f, c);
}

void UpdateShagami(Fighter& f, const Command& c) {
  if (!c.crouch) Enter(f, FighterAction::TochuUp, Posture::Standing);
  ChooseNextAction(f, c);
}

void UpdateTochuDown(Fighter& f, const Command& c) {
  if (f.actionFrame >= kTochuFrames) Enter(f, FighterAction::Shagami, Posture::Crouching);
  if (!c.crouch) Enter(f, FighterAction::TochuUp, Posture::Standing);
  ChooseNextAction(f, c);
}

void UpdateAttack(Fighter& f, const Command& c) {
  // This offset from Blow matches kAttackTimings only while the four attack actions follow Blow in
  // the table's order.
  const int32_t index = static_cast<int32_t>(f.action) - static_cast<int32_t>(FighterAction::Blow);
  const AttackTiming& t = kAttackTimings[index];
  // Posted once, and UpdateFighters hands it to the foe. From here the posture is Recovery, so a
  // hit now lands as NormalHit rather than CounterHit.
  if (f.actionFrame == t.activeFrame) {
    f.pendingAttack = index;
    f.posture = Posture::Recovery;
  }
  // For Blow, presses from frame 26 queue and frame 36 ends it. Both checks run on the end frame,
  // so a press on that frame still counts.
  if (f.actionFrame >= t.bufferFrom) QueueNextAction(f, c);
  if (f.actionFrame >= t.endFrame) FinishAction(f, c);
}

void UpdateGuardOrReel(Fighter& f, const Command& c) {
  // With Blow's normal reel of 29, presses queue from frame 19 and the reel ends at 29.
  if (f.actionFrame >= f.reelFrames - kReelBufferFrames) QueueNextAction(f, c);
  if (f.actionFrame >= f.reelFrames) {
    f.reelFrames = 0;
    FinishAction(f, c);
  }
}

void RunHandler(Fighter& f, const Command& c) {
  switch (f.action) {
    case FighterAction::Tachi: UpdateTachi(f, c); return;
    case FighterAction::TochuUp: UpdateTochuUp(f, c); return;
    case FighterAction::Shagami: UpdateShagami(f, c); return;
    case FighterAction::TochuDown: UpdateTochuDown(f, c); return;
    case FighterAction::Blow:
    case FighterAction::Assult:
    case FighterAction::LowKick:
    case FighterAction::Sweep: UpdateAttack(f, c); return;
    case FighterAction::ChuudanJakuGuard:
    case FighterAction::ChuudanKyouGuard:
    case FighterAction::GedanGuard:
    case FighterAction::ChuudanJakuYarare:
    case FighterAction::ChuudanChuuYarare:
    case FighterAction::ChuudanKyouYarare:
    case FighterAction::GedanJakuYarare:
    case FighterAction::GedanChuuYarare:
    case FighterAction::GedanKyouYarare: UpdateGuardOrReel(f, c); return;
    // A knocked-out fighter stays down until the next round resets it.
    case FighterAction::KO: return;
  }
}
}  // namespace

// actionFrame starts at -1 so that the first UpdateFighter brings it to 0.
Fighter RoundStartFighter(int8_t playerId) {
  return Fighter{playerId, kFullHealth, kFullHealth, FighterAction::Tachi, -1, kNone,
                 Posture::Standing, 0, kNone};
}

void UpdateFighter(Fighter& fighter, const PlayerCommand& command, MatchState& match) {
  ++fighter.actionFrame;
  // The round call freezes both fighters; only their idle animation runs.
  if (match.phase == MatchPhase::RoundIntro) return;
  RunHandler(fighter, command);
  ScrollBackground(fighter, match.scroll);
  if (fighter.hpTrail > fighter.hp) fighter.hpTrail -= kTrailStep;
}

void FinishAction(Fighter& fighter, const PlayerCommand& command) {
  Enter(fighter, FighterAction::Tachi, Posture::Standing);
  // Crouching is never buffered: the held control at this moment decides.
  if (command.crouch) Enter(fighter, FighterAction::Shagami, Posture::Crouching);
  // A queued attack overrides the stance just chosen. The queue is cleared either way, so an
  // attack never starts twice.
  if (fighter.queuedAction != kNone)
    StartAttack(fighter, static_cast<FighterAction>(fighter.queuedAction));
  fighter.queuedAction = kNone;
}

void ChooseNextAction(Fighter& fighter, const PlayerCommand& command) {
  // From stance, a press starts its attack on this same frame.
  const int32_t chosen = ChosenAttack(command);
  if (chosen != kNone) StartAttack(fighter, static_cast<FighterAction>(chosen));
}

void QueueNextAction(Fighter& fighter, const PlayerCommand& command) {
  const int32_t chosen = ChosenAttack(command);
  // A later press overwrites an earlier one, so the last press in the window wins; a frame without
  // a press leaves the queue as it was.
  if (chosen != kNone) fighter.queuedAction = chosen;
}
