/*
 * Chooses the announcer's sounds for the current frame of a match. The round and fight calls sound
 * on fixed frames of the introduction. Each ending phase sounds one call on its first frame, and
 * the knock-out call is picked by how much health is left.
 */
#include "match/callouts.h"

namespace {
// clang-format off
constexpr SoundEffect kKnockOutCalls[] = {
  /* Perfect    */ SoundEffect::perfect,
  /* KnockedOut */ SoundEffect::KO,
  /* Great      */ SoundEffect::great,
};
// clang-format on
static_assert(sizeof kKnockOutCalls / sizeof kKnockOutCalls[0] == 3);

void CallRoundIntro(const MatchState& m, FrameEvents& e) {
  if (m.phaseFrame == kRoundCallFrame) {
    const int32_t call = RoundCallFor(m);
    // RoundCallFor gives -1 for a round without a call, which emits nothing.
    if (call >= 0) Emit(e, EventKind::Effect, call);
  }
  if (m.phaseFrame == kFightCallFrame) EmitEffect(e, SoundEffect::fight);
}
}  // namespace

KnockOutKind KnockOutKindFor(int32_t whiteHp, int32_t blackHp) {
  if (whiteHp == kFullHealth || blackHp == kFullHealth) return KnockOutKind::Perfect;
  // The loser is at 0, so the sum is what the winner kept.
  if (whiteHp + blackHp > kFullHealth / 10) return KnockOutKind::KnockedOut;
  return KnockOutKind::Great;
}

bool IsFinalRound(const MatchState& match) {
  return match.whiteWins == kWinsForMatch - 1 && match.blackWins == kWinsForMatch - 1;
}

int32_t RoundCallFor(const MatchState& match) {
  if (IsFinalRound(match)) return static_cast<int32_t>(SoundEffect::finalround);
  if (match.round < 1 || match.round > 8) return -1;
  // Rounds 1 to 8 map to consecutive effects from round1: round 3 gives round1 + 2.
  return static_cast<int32_t>(SoundEffect::round1) + match.round - 1;
}

void EmitCallOuts(const GameState& s, FrameEvents& e) {
  const MatchState& m = s.match;
  switch (m.phase) {
    case MatchPhase::RoundIntro: CallRoundIntro(m, e); return;
    case MatchPhase::Combat: return;
    case MatchPhase::KnockOut:
      if (m.phaseFrame == 0)
        EmitEffect(e, kKnockOutCalls[static_cast<int>(KnockOutKindFor(s.white.hp, s.black.hp))]);
      return;
    case MatchPhase::DoubleKnockOut:
      if (m.phaseFrame == 0) EmitEffect(e, SoundEffect::doubleKO);
      return;
    case MatchPhase::TimeUp:
      if (m.phaseFrame == 0) EmitEffect(e, SoundEffect::timeup);
      return;
    case MatchPhase::MatchOver: return;
  }
}
