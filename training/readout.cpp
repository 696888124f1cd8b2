/*
 * Keeps the training read-out up to date from one step at a time. ReadStep always stores both
 * players' packed commands in a 60-slot ring, but reads hits only when both states are in a match.
 * A guard, reel or knock-out that starts on a step with an effect event records the damage and
 * combo and starts timing in the shared Readout. On later steps TimeFreedom waits until both
 * fighters are free and then turns their free times into the attacker's advantage.
 */
#include "training/readout.h"

#include "fighter/fighter_record.h"

namespace {
using A = FighterAction;

bool AnyEffect(const FrameEvents& events) {
  for (int32_t i = 0; i < events.count; ++i)
    if (events.list[i].kind == EventKind::Effect) return true;
  return false;
}

// A guard or reel that began on this step, announced by its sound.
bool ExchangeBegan(const Fighter& after, const FrameEvents& events) {
  // The actionFrame of zero limits this to the step the guard or reel starts on, so a reel lasting
  // many steps is counted once; any effect event in the step will do.
  return AnyEffect(events) && (IsGuard(after.action) || IsReel(after.action) || after.action == A::KO) &&
         after.actionFrame == 0;
}

void StartTiming(Readout& r, int8_t defender, uint32_t frame) {
  r.timing = true;
  // The defender's number picks the other fighter, so a defender of 1 (White) makes 2 (Black) the
  // attacker.
  r.attacker = defender == 1 ? 2 : 1;
  r.exchangeFrame = frame;
  r.freeAfter[0] = -1;
  r.freeAfter[1] = -1;
}

void ReadHit(Readout& r, const Fighter& before, const Fighter& after) {
  r.lastDamage = before.hp - after.hp;
  // A hit on a fighter still reeling carries the combo on.
  r.comboHits = IsReel(before.action) ? r.comboHits + 1 : 1;
}

void TimeFreedom(Readout& r, const GameState& after) {
  const Fighter* fighters[2] = {&after.white, &after.black};
  for (int32_t i = 0; i < 2; ++i) {
    if (r.freeAfter[i] < 0 && IsFree(*fighters[i]))
      r.freeAfter[i] = static_cast<int32_t>(after.frameCounter - r.exchangeFrame);
  }
  if (r.freeAfter[0] < 0 || r.freeAfter[1] < 0) return;
  const int32_t a = r.attacker - 1;
  // With White attacking (a = 0), White free after 3 frames and Black after 8 gives 8 - 3 = +5 for
  // White.
  r.advantage = r.freeAfter[1 - a] - r.freeAfter[a];
  r.advantagePlayer = r.attacker;
  r.timing = false;
}

void KeepInputs(Readout& r, const FrameCommands& commands) {
  // With 60 slots, the 61st command (inputCount 60) overwrites slot 0, the oldest.
  const uint32_t slot = r.inputCount % kInputHistoryFrames;
  r.inputs[0][slot] = PackCommand(commands.white);
  r.inputs[1][slot] = PackCommand(commands.black);
  ++r.inputCount;
}
}  // namespace

bool IsFree(const Fighter& f) {
  return IsStance(f.action) || (IsAttack(f.action) && f.actionFrame == 0);
}

void ReadStep(Readout& r, const GameState& before, const GameState& after,
              const FrameCommands& commands, const FrameEvents& events) {
  KeepInputs(r, commands);
  if (after.inMatch != 1 || before.inMatch != 1) return;
  const Fighter* was[2] = {&before.white, &before.black};
  const Fighter* now[2] = {&after.white, &after.black};
  bool began = false;
  for (int8_t i = 0; i < 2; ++i) {
    if (!ExchangeBegan(*now[i], events)) continue;
    if (now[i]->hp < was[i]->hp) ReadHit(r, *was[i], *now[i]);
    // On a trade both began; the later one's attacker is kept.
    StartTiming(r, static_cast<int8_t>(i + 1), after.frameCounter);
    began = true;
  }
  // A step that starts an exchange restarts timing rather than advancing it.
  if (!began && r.timing) TimeFreedom(r, after);
}
