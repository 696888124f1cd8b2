#include "common/game_state.h"

#include <cstring>

GameState game;

namespace {
constexpr uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= kFnvPrime;
  }
}

template <typename T>
void MixValue(uint64_t& h, const T& value) {
  Mix(h, &value, sizeof value);
}

void MixFighter(uint64_t& h, const Fighter& f) {
  MixValue(h, f.playerId);
  MixValue(h, f.hp);
  MixValue(h, f.hpTrail);
  MixValue(h, f.action);
  MixValue(h, f.actionFrame);
  MixValue(h, f.pendingAttack);
  MixValue(h, f.posture);
  MixValue(h, f.reelFrames);
  MixValue(h, f.queuedAction);
}

void MixMatch(uint64_t& h, const MatchState& m) {
  MixValue(h, m.phase);
  MixValue(h, m.phaseFrame);
  MixValue(h, m.round);
  MixValue(h, m.whiteWins);
  MixValue(h, m.blackWins);
  MixValue(h, m.timeLeft);
  MixValue(h, m.stage);
  MixValue(h, m.scroll);
}

void MixInput(uint64_t& h, const InputSnapshot& in) {
  MixValue(h, in.padCount);
  MixValue(h, in.padButtons);
  MixValue(h, in.padButtonsPrev);
  MixValue(h, in.stickX);
  MixValue(h, in.stickY);
  MixValue(h, in.direction);
  MixValue(h, in.keys);
  MixValue(h, in.keysPrev);
}
}  // namespace

uint64_t HashGameState(const GameState& state) {
  uint64_t h = kFnvOffset;
  MixFighter(h, state.white);
  MixFighter(h, state.black);
  MixMatch(h, state.match);
  MixInput(h, state.input);
  MixValue(h, state.random.words);
  MixValue(h, state.random.index);
  MixValue(h, state.random.seeded);
  MixValue(h, state.inMatch);
  MixValue(h, state.frameCounter);
  return h;
}
