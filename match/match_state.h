#pragma once
#include <cstdint>

enum class MatchPhase : int32_t { RoundIntro, Combat, KnockOut, DoubleKnockOut, TimeUp, MatchOver };

struct MatchState {
  MatchPhase phase;
  int32_t phaseFrame;  // updates since the phase began; -1 when a round is set up
  int32_t round;       // from 1
  int32_t whiteWins;
  int32_t blackWins;
  int32_t timeLeft;  // round clock in frames
  int32_t stage;     // 0..7
  double scroll;     // background position, 0..640
};

inline constexpr int32_t kRoundFrames = 2400;
inline constexpr int32_t kWinsForMatch = 5;
