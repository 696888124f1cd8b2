#pragma once
// Whole matches of the computer against the computer or a random presser,
// stepped as fast as the rules run, with every frame's commands kept.
#include <cstdint>
#include <vector>

#include "common/events.h"
#include "common/game_state.h"
#include "common/random.h"
#include "cpu/cpu_player.h"
#include "input/commands.h"
#include "match/match.h"
#include "match/step.h"

namespace cpu_test {

// A side is a computer at a level, or (level 0) a player pressing at random.
struct Side {
  int32_t level;
};
inline constexpr Side kRandomPresser{0};

struct MatchResult {
  int32_t whiteWins;
  int32_t blackWins;
  std::vector<FrameCommands> commands;  // what the step was fed, frame by frame
};

// A match just started from a seeded title state, as a start press leaves it.
inline GameState MatchStart(uint32_t seed) {
  GameState s{};
  SeedMt19937(s.random, seed);
  FrameEvents events{};
  FrameCommands start{};
  start.white.start = true;
  StepGame(s, start, events);
  return s;
}

// Crouches, stands and presses at random, a press never on two frames running.
inline PlayerCommand RandomPress(Mt19937& random, PlayerCommand previous) {
  PlayerCommand c{};
  c.crouch = RandomIndex(random, 30) == 0 ? !previous.crouch : previous.crouch;
  const int32_t roll = RandomIndex(random, 20);
  c.punch = roll == 0 && !previous.punch;
  c.kick = roll == 1 && !previous.kick;
  return c;
}

struct Player {
  Side side;
  CpuState cpu;
  Mt19937 random;
  PlayerCommand last;
};

inline Player NewPlayer(Side side, int8_t id, const GameState& start) {
  Player p{side, NewCpu(side.level, id, CpuSeedOf(start) + static_cast<uint32_t>(id)), Mt19937{},
           PlayerCommand{}};
  SeedMt19937(p.random, CpuSeedOf(start) ^ 0x5eedU);
  return p;
}

inline PlayerCommand NextCommand(Player& p, const GameState& now) {
  p.last = p.side.level == 0 ? RandomPress(p.random, p.last) : CpuCommand(p.cpu, now);
  return p.last;
}

// Plays from `start` until the match ends, or `frameLimit` frames.
inline MatchResult PlayMatch(Side white, Side black, const GameState& start,
                             int32_t frameLimit = 200000) {
  GameState s = start;
  Player w = NewPlayer(white, 1, start);
  Player b = NewPlayer(black, 2, start);
  MatchResult result{0, 0, {}};
  for (int32_t frame = 0; frame < frameLimit && s.inMatch == 1; ++frame) {
    FrameCommands c{};
    c.white = NextCommand(w, s);
    c.black = NextCommand(b, s);
    result.commands.push_back(c);
    FrameEvents events{};
    StepGame(s, c, events);
  }
  result.whiteWins = s.match.whiteWins;
  result.blackWins = s.match.blackWins;
  return result;
}

// Of `matches` matches between `a` and `b`, how many `a` wins outright; `a`
// plays White in half of them.
inline int32_t MatchesWon(Side a, Side b, int32_t matches, uint32_t seed) {
  int32_t won = 0;
  for (int32_t i = 0; i < matches; ++i) {
    const GameState start = MatchStart(seed + static_cast<uint32_t>(i));
    const bool aWhite = i % 2 == 0;
    const MatchResult r = aWhite ? PlayMatch(a, b, start) : PlayMatch(b, a, start);
    const int32_t mine = aWhite ? r.whiteWins : r.blackWins;
    const int32_t theirs = aWhite ? r.blackWins : r.whiteWins;
    if (mine > theirs) ++won;
  }
  return won;
}

}  // namespace cpu_test
