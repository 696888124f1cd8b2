#include <gtest/gtest.h>

#include "common/random.h"

TEST(Mt19937, MatchesReferenceOutputsForDefaultSeed) {
  Mt19937 mt{};
  EXPECT_EQ(NextMt19937(mt), 3499211612U);  // unseeded: seeds itself with 5489
  uint32_t value = 0;
  for (int i = 2; i <= 10000; ++i) value = NextMt19937(mt);
  EXPECT_EQ(value, 4123659995U);
}

TEST(Mt19937, ExplicitSeedEqualsDefaultSeed) {
  Mt19937 a{};
  Mt19937 b{};
  SeedMt19937(b, 5489U);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(NextMt19937(a), NextMt19937(b));
}

// RandomIndex scales the draw to a real in [0, 1] with both ends possible.
TEST(RandomIndex, ScalesDrawsAndMapsTheTopToNMinusOne) {
  struct Case {
    uint32_t draw;
    int32_t n;
    int32_t expected;
  };
  const Case cases[] = {
      {0U, 8, 0},
      {4294967295U, 8, 7},  // r == 1
      {4294967295U, 1, 0},  // r == 1 with n 1
      {536870911U, 8, 0},   // just below 1/8
      {536870912U, 8, 1},   // 1/8 after rounding of the scale
      {2147483648U, 8, 4},
      {4294967294U, 8, 7},
      {3499211612U, 8, 6},
      {3499211612U, 50, 40},
      // n x d / 4294967295 is exactly 1 and 10: a shortcut dividing by 2^32 gives 0 and 9.
      {858993459U, 5, 1},
      {858993459U, 50, 10},
      {858993458U, 50, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleDrawToIndex(c.draw, c.n), c.expected) << c.draw << " / " << c.n;
}

TEST(RandomIndex, DrawsFromTheGivenGenerator) {
  Mt19937 mt{};
  // First default-seeded draw is 3499211612: 0.8147... of the range.
  EXPECT_EQ(RandomIndex(mt, 8), 6);
  Mt19937 reference{};
  NextMt19937(reference);
  EXPECT_EQ(mt.index, reference.index);
  EXPECT_EQ(RandomIndex(mt, 50), ScaleDrawToIndex(NextMt19937(reference), 50));
}
