/*
 * Checks the kit's FillBox and FlipScreen by capturing the screen and reading single pixels.
 */
#include <gtest/gtest.h>

#include "fixture_images.h"
#include "platform/platform.h"

namespace {
class Screen : public KitScreen {
 protected:
  // Captures anew on every call, so each read sees everything drawn so far.
  uint32_t Pixel(int x, int y) {
    Capture();
    return At(x, y);
  }
};
}  // namespace

TEST_F(Screen, FillBoxCoversStartCornerButNotEndCorner) {
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  // The corners are given in reverse, yet the box covers x 10..19 and y 30..39. Start corners are
  // included and end corners are not.
  FillBox(20, 30, 10, 40, 0x123456, 1);  // corners in either order
  EXPECT_EQ(Pixel(10, 30), 0x123456U);
  EXPECT_EQ(Pixel(19, 39), 0x123456U);
  EXPECT_EQ(Pixel(20, 35), 0xFFFFFFU);
  EXPECT_EQ(Pixel(15, 40), 0xFFFFFFU);
  EXPECT_EQ(Pixel(9, 30), 0xFFFFFFU);
}

TEST_F(Screen, EmptyBoxDrawsNothing) {
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  FillBox(50, 50, 50, 90, 0x000000, 1);
  FillBox(50, 50, 90, 50, 0x000000, 1);
  EXPECT_EQ(Pixel(50, 50), 0xFFFFFFU);
  EXPECT_EQ(Pixel(50, 60), 0xFFFFFFU);
}

TEST_F(Screen, FlipKeepsTheBackBufferDrawable) {
  FillBox(0, 0, 640, 480, 0x80FF80, 1);
  EXPECT_EQ(FlipScreen(), 0);
  FillBox(0, 0, 1, 1, 0xFF0000, 1);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000U);
  // After the flip, the earlier green fill is still there under the new red pixel.
  EXPECT_EQ(Pixel(639, 479), 0x80FF80U);
}
