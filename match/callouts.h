#pragma once
#include <cstdint>

#include "common/events.h"
#include "common/game_state.h"

// The announcer's frames in a round's introduction.
inline constexpr int32_t kRoundCallFrame = 0;
inline constexpr int32_t kFightCallFrame = 140;

enum class KnockOutKind : uint8_t { Perfect, KnockedOut, Great };
KnockOutKind KnockOutKindFor(int32_t whiteHp, int32_t blackHp);

bool IsFinalRound(const MatchState& match);
// The round call of RoundIntro as a SoundEffect; -1 when the round has none.
int32_t RoundCallFor(const MatchState& match);

// The call-outs the match asks for on this frame: each on one exact phase
// frame, after the frame's update, as the picture shows its announcement.
void EmitCallOuts(const GameState& state, FrameEvents& events);
