/*
 * FighterIsSound checks one fighter on its own, and MatchIsSound compares the match state before
 * and after a single frame, using AllowedStep as the graph of phase changes. Both return gtest
 * assertion results whose failure messages carry the values that broke the rule.
 */
#pragma once
// What must hold after every frame of any game, whatever the input: used by the
// long random runs over the fake platform and by the soak of the real game.
#include <gtest/gtest.h>

#include <cstdint>

#include "fighter/fighter_record.h"
#include "match/match_state.h"

namespace rules_invariants {
using A = FighterAction;
using M = MatchPhase;

// When each attack's blow lands and when the attack is over.
constexpr int32_t kActiveFrame[kAttackCount] = {10, 18, 10, 24};
// Both tables are indexed by action minus 4, so the attacks take the action values 4 to 7, as the
// queued-action check below also assumes.
constexpr int32_t kEndFrame[kAttackCount] = {36, 66, 48, 90};

// Depends on enum order: every value from ChuudanJakuGuard to GedanKyouYarare counts as a guard or
// reel, including any new action placed between them.
inline bool IsGuardOrReel(FighterAction a) { return a >= A::ChuudanJakuGuard && a <= A::GedanKyouYarare; }

inline ::testing::AssertionResult FighterIsSound(const Fighter& f, M phase) {
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure()
           << what << " (player " << int{f.playerId} << ", action " << static_cast<int>(f.action)
           << ", frame " << f.actionFrame << ", hp " << f.hp << ", trail " << f.hpTrail << ")";
  };
  if (f.hp < 0 || f.hp > kFullHealth) return fail("hp out of range");
  if ((f.hp == 0) != (f.action == A::KO)) return fail("hp 0 exactly when knocked out");
  // The trail may sit above hp, up to kFullHealth, but at most 6 below it: with hp 50, any trail
  // from 44 to kFullHealth passes.
  if (f.hpTrail > kFullHealth || f.hpTrail < f.hp - 6) return fail("trail out of range");
  // reelFrames is nonzero exactly while guarding or reeling.
  if ((f.reelFrames != 0) != IsGuardOrReel(f.action)) return fail("reelFrames outside a reel");
  // Stunned stays expected only for the default case, that is, for guards and reels.
  Posture expected = Posture::Stunned;
  switch (f.action) {
    case A::Tachi:
    case A::TochuUp: expected = Posture::Standing; break;
    case A::Shagami:
    case A::TochuDown: expected = Posture::Crouching; break;
    case A::Blow:
    case A::Assult:
    case A::LowKick:
    case A::Sweep: {
      const auto i = static_cast<int32_t>(f.action) - 4;
      if (f.actionFrame < 0 || f.actionFrame >= kEndFrame[i]) return fail("attack overran");
      // For index 1, frames 0 to 17 expect Startup, 18 to 65 expect Recovery, and frame 66 is an
      // overrun.
      expected = f.actionFrame < kActiveFrame[i] ? Posture::Startup : Posture::Recovery;
      break;
    }
    case A::KO: expected = Posture::Recovery; break;
    default:
      // Any other action reaching this point has reelFrames 0 by the check above, so it always
      // fails here.
      if (f.actionFrame < 0 || f.actionFrame >= f.reelFrames) return fail("reel overran");
      break;
  }
  if (f.posture != expected) return fail("posture does not match action");
  // The half-way actions must end within 5 frames.
  if ((f.action == A::TochuUp || f.action == A::TochuDown) && f.actionFrame >= 5)
    return fail("half-way overran");
  if (f.queuedAction != kNone && (f.queuedAction < 4 || f.queuedAction > 7))
    return fail("queued action not an attack");
  // An undelivered attack may only remain once the clock has run out or the match is over.
  if (f.pendingAttack != kNone && phase != M::TimeUp && phase != M::MatchOver)
    return fail("attack left undelivered");
  return ::testing::AssertionSuccess();
}

inline bool AllowedStep(M from, M to) {
  // Staying in the same phase is always allowed; MatchOver leads nowhere else.
  if (from == to) return true;
  switch (from) {
    case M::RoundIntro: return to == M::Combat;
    case M::Combat: return to == M::KnockOut || to == M::DoubleKnockOut || to == M::TimeUp;
    case M::KnockOut:
    case M::DoubleKnockOut:
    case M::TimeUp: return to == M::RoundIntro || to == M::MatchOver;
    case M::MatchOver: return false;
  }
  // Reached only for a value outside the enum's phases.
  return false;
}

inline ::testing::AssertionResult MatchIsSound(const MatchState& before, const MatchState& m) {
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure()
           << what << " (phase " << static_cast<int>(before.phase) << " -> "
           << static_cast<int>(m.phase) << ", frame " << m.phaseFrame << ", wins " << m.whiteWins
           << "-" << m.blackWins << ")";
  };
  if (!AllowedStep(before.phase, m.phase)) return fail("phase change not allowed");
  const bool changed = before.phase != m.phase;
  const int32_t firstFrame = m.phase == M::RoundIntro ? -1 : 0;
  // Entering RoundIntro starts the frame count at -1 and entering any other phase starts it at 0;
  // otherwise it rises by exactly one, so Combat frame 100 must become 101.
  if (m.phaseFrame != (changed ? firstFrame : before.phaseFrame + 1)) return fail("phaseFrame");
  const int32_t dw = m.whiteWins - before.whiteWins;
  const int32_t db = m.blackWins - before.blackWins;
  // Wins may change only on the frame that leaves Combat.
  const bool judged = changed && before.phase == M::Combat;
  if (!judged && (dw != 0 || db != 0)) return fail("wins changed outside a judgement");
  if (judged && m.phase == M::KnockOut && dw + db != 1) return fail("knock-out scored");
  if (judged && m.phase == M::DoubleKnockOut && (dw != 1 || db != 1)) return fail("double KO");
  // A time-up gives one win to one side or to both, and never more than one to either.
  if (judged && m.phase == M::TimeUp && (dw + db < 1 || dw > 1 || db > 1)) return fail("time-up");
  if (m.whiteWins > 5 || m.blackWins > 5) return fail("more than five wins");
  if (m.phase == M::MatchOver && changed && m.whiteWins < 5 && m.blackWins < 5)
    return fail("match over before five wins");
  if (m.round < 1 || m.round > 9) return fail("round out of range");
  if (m.timeLeft < 0 || m.timeLeft > kRoundFrames) return fail("clock out of range");
  // The clock may only move during Combat or on the frame a phase changes.
  if (m.phase != M::Combat && !changed && m.timeLeft != before.timeLeft) return fail("clock ran");
  // Written as a negated range so that a NaN scroll fails too.
  if (!(m.scroll >= 0.0 && m.scroll <= 640.0)) return fail("scroll out of range");
  if (m.stage != before.stage) return fail("stage changed within a match");
  return ::testing::AssertionSuccess();
}
}  // namespace rules_invariants
