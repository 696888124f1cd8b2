#include <gtest/gtest.h>

#include <fstream>

#include "fixture_images.h"
#include "platform/platform.h"

namespace {
class Images : public KitScreen {
 protected:
  void SetUp() override {
    KitScreen::SetUp();
    dir = MakeTempFolder("vqd-image");
  }
  void TearDown() override {
    KitScreen::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::string Png(const std::string& name, int w, int h,
                  const std::function<uint32_t(int, int)>& pixel) {
    const std::filesystem::path path = dir / name;
    SavePng(path, w, h, pixel);
    return path.string();
  }
  std::filesystem::path dir;
};

// One row: opaque black, fully transparent colour, opaque colour, near-black,
// half-transparent red.
uint32_t KeyRow(int x, int) {
  const uint32_t row[] = {0xFF000000U, 0x000A141EU, 0xFFC86432U, 0xFF010000U, 0x80FF0000U};
  return row[x];
}
}  // namespace

TEST_F(Images, ColourKeyBlackAndOwnAlphaAreTransparentWhenAsked) {
  const KitHandle image = LoadImageFile(Png("key.png", 5, 1, KeyRow).c_str(), 0);
  ASSERT_GE(image, 0);
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  EXPECT_EQ(DrawImage(100, 100, image, 1), 0);
  Capture();
  EXPECT_EQ(At(100, 100), 0xFFFFFFU);  // pure black: colour key
  EXPECT_EQ(At(101, 100), 0xFFFFFFU);  // its own alpha 0
  EXPECT_EQ(At(102, 100), 0xC86432U);
  EXPECT_EQ(At(103, 100), 0x010000U);  // near-black stays visible
  const uint32_t half = At(104, 100);
  // Half red over white: red stays near full, green and blue near half.
  EXPECT_NEAR(static_cast<int>(half >> 16), 255, 3);
  EXPECT_NEAR(static_cast<int>(half >> 8 & 0xff), 127, 3);
  EXPECT_NEAR(static_cast<int>(half & 0xff), 127, 3);
  EXPECT_EQ(At(105, 100), 0xFFFFFFU);  // nothing past the image's own width
}

TEST_F(Images, OpaqueDrawIgnoresTransparency) {
  const KitHandle image = LoadImageFile(Png("key.png", 5, 1, KeyRow).c_str(), 0);
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  DrawImage(10, 20, image, 0);
  Capture();
  EXPECT_EQ(At(10, 20), 0x000000U);
  EXPECT_EQ(At(11, 20), 0x0A141EU);
  EXPECT_EQ(At(12, 20), 0xC86432U);
  EXPECT_EQ(At(14, 20), 0xFF0000U);
}

TEST_F(Images, MirroredDrawFlipsIntoTheSameRectangle) {
  const uint32_t columns[] = {0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU, 0xFFFFFF00U};
  const KitHandle image =
      LoadImageFile(Png("cols.png", 4, 2, [&](int x, int) { return columns[x]; }).c_str(), 0);
  FillBox(0, 0, 640, 480, 0x404040, 1);
  DrawImage(200, 50, image, 1);
  DrawImageMirrored(300, 50, image, 1);
  Capture();
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(At(200 + x, 51), columns[x] & 0xffffffU) << x;
    EXPECT_EQ(At(300 + x, 51), columns[3 - x] & 0xffffffU) << x;
  }
  EXPECT_EQ(At(299, 50), 0x404040U);
  EXPECT_EQ(At(304, 50), 0x404040U);
  EXPECT_EQ(At(300, 52), 0x404040U);
}

// The allowance between renderers is exactly one rounding step.
TEST(LitPixel, AcceptsTruncatedOrRoundedAndNothingElse) {
  const struct {
    uint32_t pixel;
    bool lit;
  } cases[] = {{0x969696, true}, {0x979797, true}, {0x969697, true}, {0x959696, false},
               {0x989898, false}, {0xC8C8C8, false}};
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<bool>(IsLit(c.pixel, 0xC8C8C8U, 192)), c.lit) << std::hex << c.pixel;
  EXPECT_TRUE(IsLit(0x646464, 0xC8C8C8U, 128));
  EXPECT_FALSE(IsLit(0x656565, 0xC8C8C8U, 128));
}

TEST_F(Images, BrightnessScalesImageColoursUntilReset) {
  const KitHandle image =
      LoadImageFile(Png("grey.png", 2, 2, [](int, int) { return 0xFFC8C8C8U; }).c_str(), 0);
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  SetDrawBrightness(192, 192, 192);
  DrawImage(0, 0, image, 1);
  SetDrawBrightness(128, 128, 128);
  DrawImageMirrored(10, 0, image, 1);
  SetDrawBrightness(300, -5, 255);  // clamped to 255, 0, 255
  DrawImage(20, 0, image, 1);
  SetDrawBrightness(255, 255, 255);
  DrawImage(30, 0, image, 1);
  FillBox(40, 0, 42, 2, 0x80FF80, 1);
  Capture();
  EXPECT_TRUE(IsLit(At(0, 0), 0xC8C8C8U, 192));
  EXPECT_TRUE(IsLit(At(10, 0), 0xC8C8C8U, 128));
  EXPECT_EQ(At(20, 0), 0xC800C8U);
  EXPECT_EQ(At(30, 0), 0xC8C8C8U);
  EXPECT_EQ(At(40, 0), 0x80FF80U);
}

TEST_F(Images, InvalidHandlesDrawNothing) {
  const std::string path = Png("one.png", 3, 3, [](int, int) { return 0xFFFF0000U; });
  const KitHandle image = LoadImageFile(path.c_str(), 0);
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  EXPECT_EQ(DrawImage(0, 0, -1, 1), -1);
  EXPECT_EQ(DrawImageMirrored(0, 0, -1, 1), -1);
  EXPECT_EQ(DeleteImage(image, 0), 0);
  EXPECT_EQ(DeleteImage(image, 0), -1);
  EXPECT_EQ(DrawImage(0, 0, image, 1), -1);
  // A new image must not be reachable through the freed number.
  const KitHandle again = LoadImageFile(path.c_str(), 0);
  EXPECT_NE(again, image);
  EXPECT_EQ(DrawImage(0, 0, image, 0), -1);
  Capture();
  EXPECT_EQ(At(0, 0), 0xFFFFFFU);
  EXPECT_EQ(At(2, 2), 0xFFFFFFU);
}

TEST_F(Images, MissingOrUnreadableFilesGiveNoHandle) {
  EXPECT_EQ(LoadImageFile((dir / "absent.png").string().c_str(), 0), -1);
  std::ofstream(dir / "text.png") << "not a picture";
  EXPECT_EQ(LoadImageFile((dir / "text.png").string().c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
}

// A mostly transparent picture (a sprite on its transparent frame) drawn every
// way must give the same pixels as drawing each of its pixels in place.
TEST_F(Images, MostlyTransparentPictureLandsPixelExactInEveryDraw) {
  // 8x7 with a 3x2 patch at (4, 1), one lone pixel at (2, 5) and an empty last
  // row, so there is transparent black on every side of the visible part.
  auto pixel = [](int x, int y) -> uint32_t {
    if (x >= 4 && x < 7 && y >= 1 && y < 3) return 0xFF102030U + static_cast<uint32_t>(x * 16 + y);
    if (x == 2 && y == 5) return 0xFFA0B0C0U;
    return 0x00000000U;
  };
  const KitHandle image = LoadImageFile(Png("patch.png", 8, 7, pixel).c_str(), 0);
  ASSERT_GE(image, 0);
  FillBox(0, 0, 640, 480, 0x406080, 1);
  DrawImage(100, 100, image, 1);
  DrawImageMirrored(200, 100, image, 1);
  DrawImage(300, 100, image, 0);
  DrawImageMirrored(400, 100, image, 0);
  Capture();
  for (int y = -1; y <= 7; ++y)
    for (int x = -1; x <= 8; ++x) {
      const bool inside = x >= 0 && x < 8 && y >= 0 && y < 7;
      const uint32_t own = inside ? pixel(x, y) : 0U;
      const uint32_t mirroredOwn = inside ? pixel(7 - x, y) : 0U;
      const uint32_t shown = own ? own & 0xffffffU : 0x406080U;
      const uint32_t mirroredShown = mirroredOwn ? mirroredOwn & 0xffffffU : 0x406080U;
      EXPECT_EQ(At(100 + x, 100 + y), shown) << x << "," << y;
      EXPECT_EQ(At(200 + x, 100 + y), mirroredShown) << x << "," << y;
      // Drawn opaque, the transparent black shows as black within the picture.
      EXPECT_EQ(At(300 + x, 100 + y), inside ? own & 0xffffffU : 0x406080U) << x << "," << y;
      EXPECT_EQ(At(400 + x, 100 + y), inside ? mirroredOwn & 0xffffffU : 0x406080U)
          << x << "," << y;
    }
}

// A transparent pixel that keeps a colour shows it when drawn opaque.
TEST_F(Images, ColouredTransparentPixelsShowWhenDrawnOpaque) {
  auto pixel = [](int x, int) { return x == 0 ? 0x00336699U : 0xFF808080U; };
  const KitHandle image = LoadImageFile(Png("tinted.png", 4, 1, pixel).c_str(), 0);
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  DrawImage(10, 10, image, 0);
  DrawImage(10, 20, image, 1);
  Capture();
  EXPECT_EQ(At(10, 10), 0x336699U);
  EXPECT_EQ(At(11, 10), 0x808080U);
  EXPECT_EQ(At(10, 20), 0xFFFFFFU);
}

// Anti-aliased edges: a half-transparent pixel next to an opaque one in a
// mostly transparent picture must still blend, mirrored or not.
TEST_F(Images, HalfTransparentPixelOfAMostlyTransparentPictureBlends) {
  auto pixel = [](int x, int y) -> uint32_t {
    if (y != 2) return 0x00000000U;
    return x == 2 ? 0xFF2040C0U : x == 3 ? 0x80FF0000U : 0x00000000U;
  };
  const KitHandle image = LoadImageFile(Png("edge.png", 6, 5, pixel).c_str(), 0);
  ASSERT_GE(image, 0);
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  DrawImage(50, 50, image, 1);
  DrawImageMirrored(80, 50, image, 1);
  Capture();
  EXPECT_EQ(At(52, 52), 0x2040C0U);
  EXPECT_EQ(At(83, 52), 0x2040C0U);
  for (const uint32_t half : {At(53, 52), At(82, 52)}) {
    EXPECT_NEAR(static_cast<int>(half >> 16), 255, 3);
    EXPECT_NEAR(static_cast<int>(half >> 8 & 0xff), 127, 3);
    EXPECT_NEAR(static_cast<int>(half & 0xff), 127, 3);
  }
}

// All black is all colour key: nothing shows, unless drawn opaque.
TEST_F(Images, PictureWithoutVisiblePixelsPaintsBlackOnlyWhenDrawnOpaque) {
  const KitHandle image =
      LoadImageFile(Png("dark.png", 5, 4, [](int, int) { return 0xFF000000U; }).c_str(), 0);
  ASSERT_GE(image, 0);
  FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
  EXPECT_EQ(DrawImage(10, 10, image, 1), 0);
  EXPECT_EQ(DrawImage(20, 10, image, 0), 0);
  EXPECT_EQ(DrawImageMirrored(30, 10, image, 0), 0);
  Capture();
  for (int y = 9; y <= 14; ++y)
    for (int x = -1; x <= 5; ++x) {
      const bool inside = x >= 0 && x < 5 && y >= 10 && y < 14;
      EXPECT_EQ(At(10 + x, y), 0xFFFFFFU) << x << "," << y;
      EXPECT_EQ(At(20 + x, y), inside ? 0U : 0xFFFFFFU) << x << "," << y;
      EXPECT_EQ(At(30 + x, y), inside ? 0U : 0xFFFFFFU) << x << "," << y;
    }
}
