#pragma once
// Shared set-up for the tests of the fighter, exchange and match rules: a
// state in Combat, the players' commands for the next frame, and the events
// the rules asked for.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/events.h"
#include "common/game_state.h"
#include "fighter/exchange.h"
#include "fighter/fighter.h"
#include "input/commands.h"
#include "match/match.h"

namespace rules_test {

inline constexpr SoundEffect kGuard = SoundEffect::guard;
inline constexpr SoundEffect kBlowHit = SoundEffect::blowhit;
inline constexpr SoundEffect kAssultHit = SoundEffect::assulthit;
inline constexpr SoundEffect kLowHit = SoundEffect::lowhit;
inline constexpr SoundEffect kSweepHit = SoundEffect::sweephit;

struct Controls {
  bool crouch = false;
  bool punch = false;
  bool kick = false;
};
inline constexpr Controls kIdle{};
inline constexpr Controls kCrouch{true, false, false};
inline constexpr Controls kPunch{false, true, false};
inline constexpr Controls kKick{false, false, true};

inline PlayerCommand CommandOf(Controls c) { return PlayerCommand{c.crouch, c.punch, c.kick, false, false}; }

inline Fighter InAction(int8_t player, FighterAction action, int32_t actionFrame, Posture posture,
                        int32_t reelFrames = 0) {
  Fighter f = RoundStartFighter(player);
  f.action = action;
  f.actionFrame = actionFrame;
  f.posture = posture;
  f.reelFrames = reelFrames;
  return f;
}

inline auto Fields(const Fighter& f) {
  return std::tie(f.playerId, f.hp, f.hpTrail, f.action, f.actionFrame, f.pendingAttack, f.posture,
                  f.reelFrames, f.queuedAction);
}

// Both fighters at the start of a round, in Combat with a full clock.
inline GameState CombatState() {
  GameState s{};
  s.white = RoundStartFighter(1);
  s.black = RoundStartFighter(2);
  s.match.phase = MatchPhase::Combat;
  s.match.round = 1;
  s.match.timeLeft = kRoundFrames;
  s.match.scroll = 320.0;
  s.inMatch = 1;
  return s;
}

// The effects among a frame's events, in order.
inline std::vector<SoundEffect> EffectsOf(const FrameEvents& events) {
  std::vector<SoundEffect> out;
  for (int32_t i = 0; i < events.count; ++i)
    if (events.list[i].kind == EventKind::Effect)
      out.push_back(static_cast<SoundEffect>(events.list[i].value));
  return out;
}

class RulesTest : public ::testing::Test {
 protected:
  GameState state = CombatState();
  FrameCommands commands{};
  FrameEvents events{};

  // Scripts a player's controls for the next frame.
  void SetControls(int player, Controls c) {
    (player == 1 ? commands.white : commands.black) = CommandOf(c);
  }
  // Scripts a fighter's controls for one frame and runs its update.
  void Step(Fighter& f, Controls c) {
    SetControls(f.playerId, c);
    UpdateFighter(f, CommandOf(c), state.match);
  }
  // One frame of both fighters and the exchange, on the scripted commands.
  void UpdateBoth() { UpdateFighters(state, commands, events); }
  // One frame of the match, on the scripted commands.
  void MatchFrame() { UpdateMatch(state, commands, events); }
  std::vector<SoundEffect> Sounds() const { return EffectsOf(events); }
  void ClearEvents() { events = FrameEvents{}; }
};

}  // namespace rules_test
