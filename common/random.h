#pragma once
#include <cstdint>

// The reference 32-bit Mersenne Twister. A zero-initialised record is
// unseeded; its first draw seeds it with 5489 as the reference does.
struct Mt19937 {
  uint32_t words[624];
  int32_t index;  // next word to temper; 0 with seeded == 0 means unseeded
  int32_t seeded;
};

void SeedMt19937(Mt19937& mt, uint32_t seed);
uint32_t NextMt19937(Mt19937& mt);

// One draw from the generator scaled to 0..n-1 (n - 1 when the draw is the
// largest value, as the scaled real then reaches exactly 1).
int32_t RandomIndex(Mt19937& mt, int32_t n);

// The scaling RandomIndex applies to one draw.
int32_t ScaleDrawToIndex(uint32_t draw, int32_t n);
