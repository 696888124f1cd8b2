/*
 * Implements the generator. SeedMt19937 fills the 624 words from the seed and sets index to 624.
 * The first NextMt19937 therefore runs Twist to rebuild all the words before it tempers word 0.
 * Each later draw tempers the next word, and after 624 draws Twist runs again. RandomIndex scales
 * one draw to 0..n-1.
 */
#include "common/random.h"

namespace {
constexpr int kN = static_cast<int>(sizeof(Mt19937::words) / sizeof(Mt19937::words[0]));
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfU;
constexpr uint32_t kUpperMask = 0x80000000U;
constexpr uint32_t kLowerMask = 0x7fffffffU;

void Twist(Mt19937& mt) {
  for (int i = 0; i < kN; ++i) {
    // The indices wrap, so the last words of a pass read words already rewritten earlier in the
    // same pass.
    const uint32_t y = (mt.words[i] & kUpperMask) | (mt.words[(i + 1) % kN] & kLowerMask);
    uint32_t next = mt.words[(i + kM) % kN] ^ (y >> 1);
    if (y & 1U) next ^= kMatrixA;
    mt.words[i] = next;
  }
  mt.index = 0;
}
}  // namespace

void SeedMt19937(Mt19937& mt, uint32_t seed) {
  mt.words[0] = seed;
  for (uint32_t i = 1; i < kN; ++i) {
    const uint32_t prev = mt.words[i - 1];
    mt.words[i] = 1812433253U * (prev ^ (prev >> 30)) + i;
  }
  mt.index = kN;
  mt.seeded = 1;
}

uint32_t NextMt19937(Mt19937& mt) {
  if (!mt.seeded) SeedMt19937(mt, 5489U);
  if (mt.index >= kN) Twist(mt);
  uint32_t y = mt.words[mt.index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680U;
  y ^= (y << 15) & 0xefc60000U;
  y ^= y >> 18;
  return y;
}

int32_t ScaleDrawToIndex(uint32_t draw, int32_t n) {
  // The nearest double to 1/4294967295, so the largest draw maps to exactly 1.
  constexpr double kScale = 2.3283064370807974e-10;
  const double r = static_cast<double>(draw) * kScale;
  // Only the largest draw reaches r == 1. Without this check, n * 1.0 would return n, one past the
  // last index.
  if (r >= 1.0) return n - 1;
  return static_cast<int32_t>(static_cast<double>(n) * r);
}

int32_t RandomIndex(Mt19937& mt, int32_t n) { return ScaleDrawToIndex(NextMt19937(mt), n); }
