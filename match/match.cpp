/*
 * Runs a match as a phase machine over the MatchState inside GameState. UpdateMatch counts
 * phaseFrame up once per update and moves both fighters in every phase. A phase changes when its
 * frame count runs out, or when JudgeRoundEnd sees a knock-out or the clock at zero. After a
 * closing phase, AdvanceRound either sets up the next round or enters MatchOver, and MatchOver
 * ends with LeaveMatch.
 */
#include "match/match.h"

#include "common/random.h"
#include "fighter/exchange.h"
#include "fighter/fighter.h"
#include "match/stage.h"

namespace {
constexpr int32_t kIntroFrames = 180;
constexpr int32_t kKnockOutFrames = 120;
constexpr int32_t kClosingFrames = 240;  // double knock-out, time-up, match result

void ResetFighters(GameState& s) {
  s.white = RoundStartFighter(kWhitePlayer);
  s.black = RoundStartFighter(kBlackPlayer);
}

void EnterPhase(MatchState& m, MatchPhase phase) {
  m.phase = phase;
  m.phaseFrame = 0;
}

void UpdateCombat(GameState& s, const FrameCommands& c, FrameEvents& e) {
  // The clock stops at 0; the judgement below ends the round on that frame.
  if (s.match.timeLeft > 0) --s.match.timeLeft;
  UpdateFighters(s, c, e);
  JudgeRoundEnd(s);
}

void UpdateClosing(GameState& s, const FrameCommands& c, FrameEvents& e, int32_t length) {
  UpdateFighters(s, c, e);
  if (s.match.phaseFrame >= length) AdvanceRound(s);
}

void UpdateMatchOver(GameState& s, const FrameCommands& c, FrameEvents& e) {
  UpdateFighters(s, c, e);
  if (s.match.phaseFrame < kClosingFrames) return;
  LeaveMatch(s, e);
}
}  // namespace

void ResetMatch(GameState& s) {
  ResetFighters(s);
  MatchState& m = s.match;
  m.phase = MatchPhase::RoundIntro;
  // -1, so the increment at the top of UpdateMatch makes the intro's first update frame 0; Combat
  // then begins on the 181st update.
  m.phaseFrame = -1;
  m.round = 1;
  m.whiteWins = 0;
  m.blackWins = 0;
  m.timeLeft = kRoundFrames;
  m.stage = RandomIndex(s.random, kStageCount);
  m.scroll = 0.0;
}

void UpdateMatch(GameState& s, const FrameCommands& c, FrameEvents& e) {
  MatchState& m = s.match;
  // Counted before the switch, so a phase entered during one update reads 1 on the next. With
  // kKnockOutFrames = 120, the round advances on the 120th update after the knock-out.
  ++m.phaseFrame;
  switch (m.phase) {
    case MatchPhase::RoundIntro:
      UpdateFighters(s, c, e);
      if (m.phaseFrame >= kIntroFrames) EnterPhase(m, MatchPhase::Combat);
      return;
    case MatchPhase::Combat: UpdateCombat(s, c, e); return;
    case MatchPhase::KnockOut: UpdateClosing(s, c, e, kKnockOutFrames); return;
    case MatchPhase::DoubleKnockOut:
    case MatchPhase::TimeUp: UpdateClosing(s, c, e, kClosingFrames); return;
    case MatchPhase::MatchOver: UpdateMatchOver(s, c, e); return;
  }
}

void JudgeRoundEnd(GameState& s) {
  MatchState& m = s.match;
  const int32_t w = s.white.hp;
  const int32_t b = s.black.hp;
  // A knock-out beats the clock running out on the same frame.
  if (w <= 0) {
    if (b > 0) {
      ++m.blackWins;
      EnterPhase(m, MatchPhase::KnockOut);
    } else {
      // Both fighters down on the same frame: each side scores a win.
      ++m.whiteWins;
      ++m.blackWins;
      EnterPhase(m, MatchPhase::DoubleKnockOut);
    }
    return;
  }
  if (b <= 0) {
    ++m.whiteWins;
    EnterPhase(m, MatchPhase::KnockOut);
    return;
  }
  if (m.timeLeft > 0) return;
  // Whole health points decide a time-up; an even round is a win for both.
  if (b <= w) ++m.whiteWins;
  if (b >= w) ++m.blackWins;
  EnterPhase(m, MatchPhase::TimeUp);
}

void AdvanceRound(GameState& s) {
  MatchState& m = s.match;
  // A double knock-out or an even time-up can bring both sides to kWinsForMatch together, and the
  // match then ends all the same.
  if (m.whiteWins >= kWinsForMatch || m.blackWins >= kWinsForMatch) {
    EnterPhase(m, MatchPhase::MatchOver);
    return;
  }
  ++m.round;
  ResetFighters(s);
  m.phase = MatchPhase::RoundIntro;
  m.phaseFrame = -1;
  m.timeLeft = kRoundFrames;
}

void LeaveMatch(GameState& s, FrameEvents& e) {
  s.inMatch = 0;
  Emit(e, EventKind::MusicStop, 0);
}
