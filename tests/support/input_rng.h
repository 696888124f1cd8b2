#pragma once
// The random players' own source of moves (xorshift), apart from the game's
// generator, so the game sees only its own draws.
#include <cstdint>

namespace test_support {
struct InputRng {
  uint64_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
  }
  bool OneIn(uint32_t n) { return n != 0 && Next() % n == 0; }
};
}  // namespace test_support
