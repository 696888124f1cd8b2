#include "match/match.h"

#include "audio/bgm.h"
#include "common/game_state.h"
#include "common/random.h"
#include "fighter/exchange.h"
#include "fighter/fighter.h"
#include "match/stage.h"

namespace {
constexpr int32_t kIntroFrames = 180;
constexpr int32_t kKnockOutFrames = 120;
constexpr int32_t kClosingFrames = 240;  // double knock-out, time-up, match result

MatchState& Match() { return game.match; }

void ResetFighters() {
  game.white = RoundStartFighter(kWhitePlayer);
  game.black = RoundStartFighter(kBlackPlayer);
}

void EnterPhase(MatchPhase phase) {
  Match().phase = phase;
  Match().phaseFrame = 0;
}

void UpdateCombat() {
  // The clock stops at 0; the judgement below ends the round on that frame.
  if (Match().timeLeft > 0) --Match().timeLeft;
  UpdateFighters();
  JudgeRoundEnd();
}

void UpdateClosing(int32_t length) {
  UpdateFighters();
  if (Match().phaseFrame >= length) AdvanceRound();
}

void UpdateMatchOver() {
  UpdateFighters();
  if (Match().phaseFrame < kClosingFrames) return;
  StopAllBgm();
  game.inMatch = 0;
}
}  // namespace

void ResetMatch() {
  ResetFighters();
  MatchState& m = Match();
  m.phase = MatchPhase::RoundIntro;
  m.phaseFrame = -1;
  m.round = 1;
  m.whiteWins = 0;
  m.blackWins = 0;
  m.timeLeft = kRoundFrames;
  m.stage = RandomIndex(kStageCount);
  m.scroll = 0.0;
}

void UpdateMatch() {
  ++Match().phaseFrame;
  switch (Match().phase) {
    case MatchPhase::RoundIntro:
      UpdateFighters();
      if (Match().phaseFrame >= kIntroFrames) EnterPhase(MatchPhase::Combat);
      return;
    case MatchPhase::Combat: UpdateCombat(); return;
    case MatchPhase::KnockOut: UpdateClosing(kKnockOutFrames); return;
    case MatchPhase::DoubleKnockOut:
    case MatchPhase::TimeUp: UpdateClosing(kClosingFrames); return;
    case MatchPhase::MatchOver: UpdateMatchOver(); return;
  }
}

void JudgeRoundEnd() {
  MatchState& m = Match();
  const int32_t w = game.white.hp;
  const int32_t b = game.black.hp;
  // A knock-out beats the clock running out on the same frame.
  if (w <= 0) {
    if (b > 0) {
      ++m.blackWins;
      EnterPhase(MatchPhase::KnockOut);
    } else {
      ++m.whiteWins;
      ++m.blackWins;
      EnterPhase(MatchPhase::DoubleKnockOut);
    }
    return;
  }
  if (b <= 0) {
    ++m.whiteWins;
    EnterPhase(MatchPhase::KnockOut);
    return;
  }
  if (m.timeLeft > 0) return;
  // Whole health points decide a time-up; an even round is a win for both.
  if (b <= w) ++m.whiteWins;
  if (b >= w) ++m.blackWins;
  EnterPhase(MatchPhase::TimeUp);
}

void AdvanceRound() {
  MatchState& m = Match();
  if (m.whiteWins >= kWinsForMatch || m.blackWins >= kWinsForMatch) {
    EnterPhase(MatchPhase::MatchOver);
    return;
  }
  ++m.round;
  ResetFighters();
  m.phase = MatchPhase::RoundIntro;
  m.phaseFrame = -1;
  m.timeLeft = kRoundFrames;
}
