#include "cpu/cpu_player.h"

#include "cpu/cpu_levels.h"
#include "fighter/attack_timing.h"
#include "fighter/exchange.h"

namespace {
using A = FighterAction;

// The quickest attacks' blow goes out this many frames after the press.
constexpr int32_t kQuickActive = TimingOf(AttackIndex::Blow).activeFrame;

const CpuLevel& LevelOf(const CpuState& cpu) { return kCpuLevels[cpu.level - 1]; }

bool Chance(CpuState& cpu, int32_t percent) { return RandomIndex(cpu.random, 100) < percent; }

bool IsGuardOrReel(A action) { return IsGuard(action) || IsReel(action); }

const AttackRow& RowOf(AttackIndex attack) { return AttackTable[static_cast<int32_t>(attack)]; }

bool IsLow(AttackIndex attack) { return RowOf(attack).level == AttackLevel::Low; }

// A press goes down only after the control came up: never on two frames running.
PlayerCommand Press(CpuState& cpu, AttackIndex attack) {
  PlayerCommand c{};
  c.crouch = IsLow(attack);
  const bool kick = attack == AttackIndex::Assult || attack == AttackIndex::Sweep;
  if (kick && !cpu.kickWasDown) c.kick = true;
  if (!kick && !cpu.punchWasDown) c.punch = true;
  return c;
}

// Frames until the computer's own guard or reel ends, as far as it can tell;
// -1 when it is in no state to act.
int32_t FramesUntilFree(const CpuState& cpu, const CpuView& v) {
  if (cpu.busyFrames > 0) return -1;
  const int32_t d = CpuDelay(cpu);
  if (IsStance(v.self.action)) return 0;
  if (!IsGuardOrReel(v.self.action)) return -1;
  const int32_t left = v.self.reelFrames - (v.self.actionFrame + d);
  return left > 0 ? left : 0;
}

// Rolls once for each of the foe's actions: will it answer, will it misread,
// will it try to beat a wind-up.
void JudgeNewAction(CpuState& cpu, const CpuView& v) {
  const uint32_t key = v.frameCounter - static_cast<uint32_t>(v.foe.actionFrame);
  if (key == cpu.foeActionKey) return;
  cpu.foeActionKey = key;
  const CpuLevel& level = LevelOf(cpu);
  cpu.respond = Chance(cpu, level.respondPercent);
  cpu.misjudge = Chance(cpu, level.misjudgePercent);
  cpu.counter = Chance(cpu, level.counterPercent);
}

PlayerCommand Hold(const CpuState& cpu) {
  PlayerCommand c{};
  c.crouch = cpu.holdCrouch;
  return c;
}

// The attack that lands before `window` frames run out, starting `wait`
// frames from now: the heaviest that fits.
bool PickPunish(int32_t wait, int32_t window, AttackIndex& out) {
  constexpr AttackIndex kByDamage[kAttackCount] = {AttackIndex::Assult, AttackIndex::Sweep,
                                                   AttackIndex::Blow, AttackIndex::LowKick};
  for (AttackIndex attack : kByDamage) {
    if (wait + TimingOf(attack).activeFrame < window) {
      out = attack;
      return true;
    }
  }
  return false;
}

// With the button still up from last frame's press, it keeps its stance and
// tries again next frame.
PlayerCommand Start(CpuState& cpu, AttackIndex attack, int32_t wait) {
  const PlayerCommand c = Press(cpu, attack);
  if (!c.punch && !c.kick) return Hold(cpu);
  cpu.holdCrouch = c.crouch;
  cpu.busyFrames = wait + TimingOf(attack).endFrame;
  return c;
}

// The foe is winding up: beat it to the blow, or take the guard its attack's
// height asks for.
PlayerCommand AnswerWindUp(CpuState& cpu, const CpuView& v, int32_t untilActive) {
  if (!cpu.respond) return Hold(cpu);
  const int32_t free = FramesUntilFree(cpu, v);
  if (free == 0 && cpu.counter && untilActive > kQuickActive + 1)
    return Start(cpu, cpu.misjudge ? AttackIndex::Assult : AttackIndex::Blow, 0);
  if (cpu.busyFrames > 0) return Hold(cpu);
  cpu.holdCrouch = IsLow(AttackOf(v.foe.action)) != cpu.misjudge;
  return Hold(cpu);
}

// The foe's blow is out and it cannot move until its attack ends.
PlayerCommand Punish(CpuState& cpu, const CpuView& v, int32_t untilFree) {
  if (!cpu.respond) return Hold(cpu);
  const int32_t wait = FramesUntilFree(cpu, v);
  // Presses count only when free or in a reel's last frames.
  if (wait < 0 || wait >= kReelBufferFrames) return Hold(cpu);
  AttackIndex attack = AttackIndex::Blow;
  if (cpu.misjudge)
    attack = static_cast<AttackIndex>(RandomIndex(cpu.random, kAttackCount));
  else if (!PickPunish(wait, untilFree, attack))
    return Hold(cpu);
  return Start(cpu, attack, wait);
}

// Nothing to answer: now and then an attack aimed at the height the foe is
// not guarding, otherwise shift between standing and crouching.
PlayerCommand Neutral(CpuState& cpu, const CpuView& v) {
  const CpuLevel& level = LevelOf(cpu);
  if (FramesUntilFree(cpu, v) == 0 && Chance(cpu, level.attackPercent)) {
    bool low = v.foe.posture == Posture::Standing;
    if (Chance(cpu, level.misjudgePercent)) low = !low;
    const bool heavy = Chance(cpu, 25);
    const AttackIndex attack = low ? (heavy ? AttackIndex::Sweep : AttackIndex::LowKick)
                                   : (heavy ? AttackIndex::Assult : AttackIndex::Blow);
    return Start(cpu, attack, 0);
  }
  // A fighter's next attack most likely comes from the stance it holds:
  // crouch against a crouching foe, stand against a standing one.
  if (cpu.busyFrames == 0 && Chance(cpu, level.respondPercent / 10)) {
    const bool misread = Chance(cpu, level.misjudgePercent);
    cpu.holdCrouch = (v.foe.posture == Posture::Crouching) != misread;
  }
  return Hold(cpu);
}

PlayerCommand Decide(CpuState& cpu, const CpuView& v) {
  if (v.inMatch != 1 || v.phase != MatchPhase::Combat) return PlayerCommand{};
  JudgeNewAction(cpu, v);
  const Fighter& foe = v.foe;
  if (!IsAttack(foe.action)) return Neutral(cpu, v);
  const AttackTiming& t = TimingOf(AttackOf(foe.action));
  const int32_t foeFrameNow = foe.actionFrame + CpuDelay(cpu);
  if (foe.posture == Posture::Startup && foeFrameNow < t.activeFrame)
    return AnswerWindUp(cpu, v, t.activeFrame - foeFrameNow);
  if (foeFrameNow < t.endFrame) return Punish(cpu, v, t.endFrame - foeFrameNow);
  return Neutral(cpu, v);
}
}  // namespace

CpuState NewCpu(int32_t level, int8_t player, uint32_t seed) {
  CpuState cpu{};
  cpu.level = level < kCpuMinLevel ? kCpuMinLevel : (level > kCpuMaxLevel ? kCpuMaxLevel : level);
  cpu.player = player;
  cpu.foeActionKey = ~0U;
  SeedMt19937(cpu.random, seed);
  return cpu;
}

uint32_t CpuSeedOf(const GameState& state) {
  const uint64_t h = HashGameState(state);
  return static_cast<uint32_t>(h ^ (h >> 32));
}

int32_t CpuDelay(const CpuState& cpu) { return LevelOf(cpu).delay; }

CpuView ViewOf(const GameState& s, int8_t player) {
  const bool white = player == 1;
  return CpuView{white ? s.white : s.black, white ? s.black : s.white, s.match.phase, s.inMatch,
                 s.frameCounter};
}

PlayerCommand CpuChoose(CpuState& cpu, const CpuView& delayed) {
  PlayerCommand c = Decide(cpu, delayed);
  if (cpu.busyFrames > 0) --cpu.busyFrames;
  cpu.punchWasDown = c.punch;
  cpu.kickWasDown = c.kick;
  return c;
}

PlayerCommand CpuCommand(CpuState& cpu, const GameState& now) {
  cpu.history[cpu.seen % kCpuHistory] = ViewOf(now, cpu.player);
  ++cpu.seen;
  const auto delay = static_cast<uint32_t>(CpuDelay(cpu));
  // Until it has watched for its delay, it has seen nothing and does nothing.
  if (cpu.seen <= delay) return CpuChoose(cpu, CpuView{});
  return CpuChoose(cpu, cpu.history[(cpu.seen - 1U - delay) % kCpuHistory]);
}
