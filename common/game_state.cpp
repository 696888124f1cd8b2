/*
 * Hashes a GameState field by field, so padding between fields never reaches the result.
 * HashGameState seeds a 64-bit accumulator and feeds it White, Black, the match fields, the
 * generator's words, index and seeded flag, and the game flags, each through MixValue. Mix folds
 * whole eight-byte words in with MixWord and packs the leftover bytes into one final word.
 */
#include "common/game_state.h"

#include <cstring>

namespace {
constexpr uint64_t kSeed = 14695981039346656037ULL;
constexpr uint64_t kPrime = 0x9E3779B97F4A7C15ULL;

// Xor, multiply, then fold the high bits down, so each word spreads across the accumulator before
// the next one arrives.
void MixWord(uint64_t& h, uint64_t word) {
  h ^= word;
  h *= kPrime;
  h ^= h >> 29;
}

// Eight bytes at a time: the state is a few kilobytes, hashed every frame of
// long replays.
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    // memcpy reads the word whatever the alignment of the bytes, in the host's byte order.
    std::memcpy(&word, bytes + i, 8);
    MixWord(h, word);
  }
  // The tail starts as the byte count, so values of different sizes still hash apart. A 4-byte
  // int32_t has no whole word, so the tail becomes 4 with its four bytes shifted in, and it is
  // mixed in one call.
  uint64_t tail = size;
  for (; i < size; ++i) tail = (tail << 8) | bytes[i];
  MixWord(h, tail);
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

}  // namespace

uint64_t HashGameState(const GameState& state) {
  // The order of the calls below is part of the hash: swapping any two changes every value.
  uint64_t h = kSeed;
  MixFighter(h, state.white);
  MixFighter(h, state.black);
  MixMatch(h, state.match);
  // The 624-word array goes in as one value: 2496 bytes, so 312 whole words and a tail holding
  // only the length.
  MixValue(h, state.random.words);
  MixValue(h, state.random.index);
  MixValue(h, state.random.seeded);
  MixValue(h, state.inMatch);
  MixValue(h, state.frameCounter);
  return h;
}
