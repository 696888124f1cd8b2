// PLACEHOLDER until the match flow lands.
#include "match/match.h"

#include "common/game_state.h"
#include "common/random.h"
#include "fighter/fighter.h"

void ResetMatch() {
  game.white = RoundStartFighter(1);
  game.black = RoundStartFighter(2);
  game.match = MatchState{MatchPhase::RoundIntro, -1, 1, 0, 0, kRoundFrames, 0, 0.0};
  game.match.stage = RandomIndex(8);
}
void UpdateMatch() {}
void JudgeRoundEnd() {}
void AdvanceRound() {}
