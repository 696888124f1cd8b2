#pragma once
// Shared set-up for the tests of the fighter, exchange and match rules: a
// clean game in Combat, distinct sound handles, and one frame's controls
// scripted straight into the input snapshot (keyboard, no joypads).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "audio/sound_bank.h"
#include "common/game_state.h"
#include "fighter/fighter.h"
#include "platform/fake/fake_kit.h"

namespace rules_test {

enum Sound : KitHandle { kGuard = 101, kBlowHit, kAssultHit, kLowHit, kSweepHit };

inline std::string Played(KitHandle sound) {
  return "PlaySoundHandle(" + std::to_string(sound) + ",1,1)";
}

struct Controls {
  bool crouch = false;
  bool punch = false;
  bool kick = false;
};
inline constexpr Controls kIdle{};
inline constexpr Controls kCrouch{true, false, false};
inline constexpr Controls kPunch{false, true, false};
inline constexpr Controls kKick{false, false, true};

// A press is a key down now and up on the previous frame.
inline void SetControls(int player, Controls c) {
  const int crouchKey = player == 1 ? Dik::S : Dik::Down;
  const int punchKey = player == 1 ? Dik::A : Dik::Left;
  const int kickKey = player == 1 ? Dik::D : Dik::Right;
  InputSnapshot& in = game.input;
  in.keys[crouchKey] = c.crouch ? 1 : 0;
  in.keys[punchKey] = c.punch ? 1 : 0;
  in.keys[kickKey] = c.kick ? 1 : 0;
  in.keysPrev[crouchKey] = in.keys[crouchKey];
  in.keysPrev[punchKey] = 0;
  in.keysPrev[kickKey] = 0;
}

// Scripts a fighter's controls for one frame and runs its update.
inline void Step(Fighter& f, Controls c) {
  SetControls(f.playerId, c);
  UpdateFighter(f);
}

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

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameState{};
    ResetFake();
    soundBank = EmptySoundBank();
    soundBank.guard = kGuard;
    soundBank.blowhit = kBlowHit;
    soundBank.assulthit = kAssultHit;
    soundBank.lowhit = kLowHit;
    soundBank.sweephit = kSweepHit;
    game.white = RoundStartFighter(1);
    game.black = RoundStartFighter(2);
    game.match.phase = MatchPhase::Combat;
    game.match.timeLeft = kRoundFrames;
    game.match.scroll = 320.0;
    game.inMatch = 1;
  }
  void TearDown() override { soundBank = EmptySoundBank(); }
};

}  // namespace rules_test
