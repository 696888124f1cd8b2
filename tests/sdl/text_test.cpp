/*
 * Tests text drawing against the pixels it leaves. Each test gets the test font registered in
 * SetUp and unregistered in TearDown, fills the screen with blue, draws, captures, and counts
 * exact colours inside rectangles with Find. Because the text is not anti-aliased, exact colour
 * counts are enough to tell glyph, edge and background apart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fixture_images.h"
#include "platform/platform.h"

namespace {
class Text : public KitScreen {
 protected:
  void SetUp() override {
    KitScreen::SetUp();
    ASSERT_EQ(RegisterFontFile(kTestFontPath), 1);
  }
  void TearDown() override {
    // Unregisters before the base teardown. Tests that change the registration leave it as they
    // need: one re-registers at its end, and one unregisters it itself, so the 0 returned here is
    // ignored.
    UnregisterFontFile(kTestFontPath);
    KitScreen::TearDown();
  }

  // Only size, edge width and face vary; the other arguments are the same for every font these
  // tests make.
  KitHandle Font(int size, int edge, const char* face = "DejaVu Sans") {
    return CreateFontToHandle(face, size, 1, 1, -1, edge, 0, -1);
  }

  struct Box {
    // left starts past the screen and right before it, so the first match sets both; a search with
    // no match keeps left above right and count 0.
    int left = 640, right = -1, count = 0;
  };
  // Where the colour lies inside the rectangle, from the last Capture().
  Box Find(uint32_t colour, int x1, int y1, int x2, int y2) const {
    Box b;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (At(x, y) == colour) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          ++b.count;
        }
    return b;
  }
};
}  // namespace

TEST_F(Text, RegistrationIsByFileAndOnlyForFonts) {
  // Registering a file twice returns 1 again but is not counted twice: one unregister removes it,
  // and a second returns 0.
  EXPECT_EQ(RegisterFontFile(kTestFontPath), 1);  // already registered
  EXPECT_EQ(UnregisterFontFile(kTestFontPath), 1);
  EXPECT_EQ(UnregisterFontFile(kTestFontPath), 0);
  // Neither a missing file nor a file named .ttf without font contents registers, and such a file
  // cannot be unregistered either.
  EXPECT_EQ(RegisterFontFile("/nonexistent/font.ttf"), 0);
  const std::filesystem::path dir = MakeTempFolder("vqd-text");
  std::ofstream(dir / "fake.ttf") << "not a font";
  EXPECT_EQ(RegisterFontFile((dir / "fake.ttf").string().c_str()), 0);
  EXPECT_EQ(UnregisterFontFile((dir / "fake.ttf").string().c_str()), 0);
  std::filesystem::remove_all(dir);
  // Registers the font again so that TearDown has it to remove.
  EXPECT_EQ(RegisterFontFile(kTestFontPath), 1);
}

TEST_F(Text, OutlinedTextHasHardGlyphsInsideABlackEdge) {
  const KitHandle font = Font(40, 2);
  ASSERT_GE(font, 0);
  FillBox(0, 0, 640, 480, 0x0000FF, 1);
  EXPECT_EQ(DrawTextWithFont(100, 100, "HUD 40", 0xFFFFFF, font, 0x000000, 0), 0);
  Capture();
  const Box glyphs = Find(0xFFFFFF, 0, 0, 640, 480);
  const Box edge = Find(0x000000, 0, 0, 640, 480);
  // At least 100 pixels of each colour must exist; with none, Find's starting left and right would
  // make the bound checks below meaningless.
  ASSERT_GT(glyphs.count, 100);
  ASSERT_GT(edge.count, 100);
  // Not anti-aliased: every pixel is glyph, edge or untouched background.
  EXPECT_EQ(glyphs.count + edge.count + Find(0x0000FF, 0, 0, 640, 480).count, 640 * 480);
  // The edge begins at x and reaches the edge width past the glyphs.
  EXPECT_EQ(edge.left, glyphs.left - 2);
  // With an edge width of 2, glyphs spanning x 102 to 300 give an edge spanning 100 to 302.
  EXPECT_EQ(edge.right, glyphs.right + 2);
  EXPECT_GE(edge.left, 100);
  // The edge closes the glyphs off: no glyph pixel touches the background.
  for (int y = 1; y < 479; ++y)
    for (int x = 1; x < 639; ++x)
      if (At(x, y) == 0xFFFFFFU) {
        // The loops stop one pixel short of every border, so each of the four neighbours lies on
        // the screen.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          ASSERT_NE(At(x + dx, y + dy), 0x0000FFU) << x << "," << y;
      }
}

TEST_F(Text, ColoursPassThroughTheDrawBrightness) {
  const KitHandle font = Font(20, 1);
  FillBox(0, 0, 640, 480, 0x0000FF, 1);
  // Brightness 128 turns white text into 0x808080. The two draws sit in the bands y<50 and
  // 50..100, so the Find calls below keep them apart.
  SetDrawBrightness(128, 128, 128);
  DrawTextWithFont(10, 10, "88", 0xFFFFFF, font, 0x000000, 0);
  SetDrawBrightness(255, 255, 255);
  DrawTextWithFont(10, 60, "88", 0xFFFFFF, font, 0x000000, 0);
  Capture();
  EXPECT_GT(Find(0x808080, 0, 0, 640, 50).count, 20);
  // No white in the upper band shows that the dimmed draw kept none of its full colour, and that
  // restoring the brightness only affected the later draw.
  EXPECT_EQ(Find(0xFFFFFF, 0, 0, 640, 50).count, 0);
  EXPECT_GT(Find(0xFFFFFF, 0, 50, 640, 100).count, 20);
}

TEST_F(Text, EmptyTextAndInvalidFontsDrawNothing) {
  const KitHandle font = Font(20, 1);
  FillBox(0, 0, 640, 480, 0x0000FF, 1);
  // Empty text succeeds with 0 and draws nothing, while a null text or an invalid font handle
  // fails with -1.
  EXPECT_EQ(DrawTextWithFont(10, 10, "", 0xFFFFFF, font, 0, 0), 0);
  EXPECT_EQ(DrawTextWithFont(10, 10, "X", 0xFFFFFF, -1, 0, 0), -1);
  EXPECT_EQ(DrawTextWithFont(10, 10, nullptr, 0xFFFFFF, font, 0, 0), -1);
  EXPECT_EQ(DrawFormattedText(10, 10, 0xFFFFFF, -1, "%d", 5), -1);
  // The font handle is freed through DeleteImage, after which drawing with it fails.
  EXPECT_EQ(DeleteImage(font, 0), 0);
  EXPECT_EQ(DrawTextWithFont(10, 10, "X", 0xFFFFFF, font, 0, 0), -1);
  Capture();
  // A wholly blue screen shows that none of the calls above drew anything.
  EXPECT_EQ(Find(0x0000FF, 0, 0, 640, 480).count, 640 * 480);
}

TEST_F(Text, MissingFaceIsSubstitutedSoTextStillShows) {
  // With the test font gone, a face that is not registered must still give a usable handle.
  ASSERT_EQ(UnregisterFontFile(kTestFontPath), 1);
  const KitHandle font = Font(40, 2, "FAMania");
  ASSERT_GE(font, 0);
  FillBox(0, 0, 640, 480, 0x0000FF, 1);
  EXPECT_EQ(DrawFormattedText(277, 10, 0xFF0000, font, "%d", 9), 0);
  Capture();
  // The box from (277,10) to (340,70) covers a single size-40 digit drawn at (277,10).
  EXPECT_GT(Find(0xFF0000, 277, 10, 340, 70).count, 20);
}

// More distinct texts than the cache holds, then the first again: evicted
// entries must be rendered anew, and kept ones must still be right.
TEST_F(Text, CachedAndEvictedTextsDrawTheSame) {
  const KitHandle font = Font(20, 1);
  FillBox(0, 0, 640, 480, 0x0000FF, 1);
  DrawTextWithFont(10, 10, "ROUND 1", 0xFFFFFF, font, 0, 0);
  Capture();
  const std::vector<uint32_t> first = screen;
  for (int i = 0; i < 200; ++i) {
    FillBox(0, 0, 640, 480, 0x0000FF, 1);
    // 200 different number strings in three colours (i%3 added to 0xFFFF00) each need their own
    // entry.
    DrawFormattedText(10, 10, 0xFFFF00 + static_cast<Colour>(i % 3), font, "%d", i);
  }
  FillBox(0, 0, 640, 480, 0x0000FF, 1);
  DrawTextWithFont(10, 10, "ROUND 1", 0xFFFFFF, font, 0, 0);
  Capture();
  // The redrawn "ROUND 1" must match the first capture pixel for pixel.
  EXPECT_EQ(screen, first);
  // Same text, other colour: its own entry, not the cached white one.
  FillBox(0, 0, 640, 480, 0x0000FF, 1);
  DrawTextWithFont(10, 10, "ROUND 1", 0xFF0000, font, 0, 0);
  Capture();
  // No white pixel left shows that colour is part of what picks the cached entry.
  EXPECT_EQ(Find(0xFFFFFF, 0, 0, 640, 480).count, 0);
  EXPECT_GT(Find(0xFF0000, 0, 0, 640, 480).count, 20);
}
