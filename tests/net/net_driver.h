#pragma once
// Random players and an in-memory wire for driving two rollback sessions.
#include <cstdint>
#include <deque>
#include <random>

#include "input/commands.h"
#include "net/rollback.h"

namespace net_test {

// A player who mostly stands, punches and kicks now and then, crouches for a
// while, and sends both back to the title very rarely.
struct RandomPlayer {
  std::mt19937 rng;
  bool crouching = false;
  uint32_t backOdds = 4000;
  uint32_t crouchOdds = 40;  // 0: never crouches
  uint32_t punchOdds = 9;
  uint32_t kickOdds = 11;

  PlayerCommand Next() {
    if (crouchOdds != 0 && rng() % crouchOdds == 0) crouching = !crouching;
    PlayerCommand c{};
    c.crouch = crouching;
    c.punch = rng() % punchOdds == 0;
    c.kick = !c.punch && rng() % kickOdds == 0;
    c.start = c.punch;
    c.back = backOdds != 0 && rng() % backOdds == 0;
    return c;
  }
};

// This side's commands from `from` up to what it knows, as the other side
// receives them.
struct SentCommand {
  uint32_t frame;
  uint8_t bits;
  uint32_t dueAt;  // the pass it arrives on
};

inline void Send(const RollbackSession& s, uint32_t from, uint32_t dueAt,
                 std::deque<SentCommand>& wire) {
  for (uint32_t f = from; f < s.localNext; ++f)
    wire.push_back(SentCommand{f, s.local[f & (kCommandWindow - 1U)], dueAt});
}

inline void Deliver(RollbackSession& s, uint32_t pass, std::deque<SentCommand>& wire) {
  while (!wire.empty() && wire.front().dueAt <= pass) {
    AddRemoteCommand(s, wire.front().frame, wire.front().bits);
    wire.pop_front();
  }
}
}  // namespace net_test
