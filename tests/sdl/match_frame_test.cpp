#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/fonts.h"
#include "common/game_state.h"
#include "fighter/sprites.h"
#include "fixture_images.h"
#include "match/hud.h"
#include "match/stage.h"
#include "platform/platform.h"

namespace {
constexpr uint32_t kBackdrop = 0x3060C0;
constexpr uint32_t kBand1 = 0x806040;
constexpr uint32_t kBand2 = 0x608040;
constexpr uint32_t kBand3 = 0x404080;
constexpr uint32_t kMarker3 = 0xE0E000;
constexpr uint32_t kFigure = 0xC8C8C8;
constexpr uint32_t kOpaque = 0xFF000000U;

// A 300x360 figure on the black colour key: a body at x 80..119 from y 100
// down, and a head in front of it at x 140..149, y 20..39.
uint32_t FigurePixel(int x, int y) {
  const bool body = x >= 80 && x < 120 && y >= 100;
  const bool head = x >= 140 && x < 150 && y >= 20 && y < 40;
  return body || head ? kOpaque | kFigure : kOpaque;
}

// Layer 0 is an opaque backdrop; layers 1..3 are transparent but for a band,
// and layer 3's band starts with a marker so that its offset can be seen.
uint32_t LayerPixel(int layer, int x, int y) {
  switch (layer) {
    case 0: return kOpaque | kBackdrop;
    case 1: return y >= 300 && y < 340 ? kOpaque | kBand1 : 0;
    case 2: return y >= 340 && y < 380 ? kOpaque | kBand2 : 0;
    default: return y >= 440 ? kOpaque | (x < 10 ? kMarker3 : kBand3) : 0;
  }
}

// Only the stages the tests show; the others' files are simply missing.
const char* const kStems[] = {"sabaku", "iwayama"};
const char* const kSprites[] = {"Tachi1", "Tachi0", "Blow1", "Blow2", "Blow3"};

class MatchFrame : public KitScreen {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("vqd-frame");
    for (const char* stem : kStems)
      for (int layer = 0; layer < 4; ++layer)
        SavePng(
            dir / "image/stage" / (std::string(stem) + "_layer" + std::to_string(layer) + ".png"),
            640, 480, [layer](int x, int y) { return LayerPixel(layer, x, y); });
    for (const char* name : kSprites)
      SavePng(dir / "image/player" / (std::string(name) + ".png"), 300, 360, FigurePixel);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    KitScreen::SetUp();
    LoadFighterSprites();
    LoadStageLayers();
    // The game's face is not registered here: the kit substitutes a system face.
    fontMedium = CreateFontToHandle("FAMania", 20, 1, 1, -1, 1, 0, -1);
    fontLarge = CreateFontToHandle("FAMania", 40, 1, 1, -1, 2, 0, -1);
    state.white =
        Fighter{1, kFullHealth, kFullHealth, FighterAction::Tachi, 0, -1, Posture::Standing, 0, -1};
    state.black = state.white;
    state.black.playerId = 2;
    state.match.phase = MatchPhase::Combat;
    state.match.round = 1;
    state.match.timeLeft = 2400;
  }
  void TearDown() override {
    FreeStageLayers();
    FreeFighterSprites();
    KitScreen::TearDown();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
  }

  // What the main loop does for a match frame.
  void DrawFrame() {
    FillBox(0, 0, 640, 480, 0xFFFFFF, 1);
    DrawMatch(state);
    Capture();
  }

  int Count(uint32_t colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += At(x, y) == colour;
    return n;
  }

  GameState state{};
  std::filesystem::path dir;
  std::filesystem::path previous;
};
}  // namespace

TEST_F(MatchFrame, FullBarsInsideATwoPixelBlackFrame) {
  DrawFrame();
  for (int y : {10, 27, 44}) {
    for (int x = 10; x <= 259; ++x) ASSERT_EQ(At(x, y), 0x80FF80U) << x << "," << y;
    for (int x = 380; x <= 629; ++x) ASSERT_EQ(At(x, y), 0x80FF80U) << x << "," << y;
    for (int x : {8, 9, 260, 261, 378, 379, 630, 631}) EXPECT_EQ(At(x, y), 0U) << x << "," << y;
  }
  for (int y : {8, 9, 45, 46}) {
    EXPECT_EQ(At(100, y), 0U) << y;
    EXPECT_EQ(At(500, y), 0U) << y;
  }
  EXPECT_EQ(At(262, 20), kBackdrop);
  EXPECT_EQ(At(377, 20), kBackdrop);
  EXPECT_EQ(At(100, 47), kBackdrop);
}

TEST_F(MatchFrame, LostHealthShowsRedTrailingTheGreenBar) {
  state.white.hp = 1440;  // 200 px left of 250
  state.black.hp = 0;
  state.black.hpTrail = 100;  // 13 px
  DrawFrame();
  EXPECT_EQ(At(10, 20), 0xFF8080U);
  EXPECT_EQ(At(59, 20), 0xFF8080U);
  EXPECT_EQ(At(60, 20), 0x80FF80U);
  EXPECT_EQ(At(259, 20), 0x80FF80U);
  EXPECT_EQ(At(380, 20), 0xFF8080U);
  EXPECT_EQ(At(392, 20), 0xFF8080U);
  EXPECT_EQ(At(393, 20), 0U);  // no green at 0 health: the frame shows
  EXPECT_EQ(At(629, 20), 0U);
}

TEST_F(MatchFrame, BlackIsMirroredAndDarkerThanWhiteOverTheStage) {
  DrawFrame();
  EXPECT_TRUE(IsLit(At(200, 300), kFigure, 192));  // White's body at screen 190..229
  EXPECT_TRUE(IsLit(At(430, 300), kFigure, 128));  // Black's body, mirrored to 410..449
  EXPECT_TRUE(IsLit(At(255, 150), kFigure, 192));  // White's head, in front: 250..259
  EXPECT_TRUE(IsLit(At(385, 150), kFigure, 128));  // Black's head faces left: 380..389
  EXPECT_EQ(At(375, 150), kBackdrop);     // where an unmirrored head would be
  EXPECT_EQ(At(150, 200), kBackdrop);     // the sprite's colour-keyed background
  EXPECT_EQ(At(150, 320), kBand1);        // scrolled layers show through too
  EXPECT_EQ(At(150, 360), kBand2);
}

TEST_F(MatchFrame, ScrolledLayerWrapsAroundTheScreenEdge) {
  state.match.scroll = 0.0;
  DrawFrame();
  EXPECT_EQ(At(0, 470), kMarker3);
  EXPECT_EQ(At(9, 470), kMarker3);
  EXPECT_EQ(At(10, 470), kBand3);
  EXPECT_EQ(At(639, 470), kBand3);
  state.match.scroll = 639.9499999992549;  // every layer one pixel to the left
  DrawFrame();
  EXPECT_EQ(At(0, 470), kMarker3);
  EXPECT_EQ(At(8, 470), kMarker3);
  EXPECT_EQ(At(9, 470), kBand3);
  EXPECT_EQ(At(639, 470), kMarker3);
}

TEST_F(MatchFrame, StageWithoutBackdropShowsTheWhiteScreen) {
  state.match.stage = 6;
  DrawFrame();
  EXPECT_EQ(At(5, 100), 0xFFFFFFU);
  EXPECT_EQ(At(100, 320), kBand1);
  EXPECT_EQ(At(100, 360), 0xFFFFFFU);  // no layer 2 on this stage
  EXPECT_EQ(At(100, 470), kBand3);
}

TEST_F(MatchFrame, HudTextKeepsItsExactColoursWithBlackEdges) {
  ASSERT_GE(fontLarge, 0);
  state.match.phase = MatchPhase::RoundIntro;
  state.match.phaseFrame = 0;
  state.match.whiteWins = 4;
  DrawFrame();
  // Clock "40" at (277, 10) in white, win counter 4 in red, "ROUND 1" in white.
  EXPECT_GT(Count(0xFFFFFF, 277, 10, 360, 70), 30);
  EXPECT_GT(Count(0x000000, 277, 47, 360, 70), 10);  // its edge, below the bar frames
  EXPECT_GT(Count(0xFF0000, 230, 50, 260, 80), 10);
  EXPECT_GT(Count(0xFFFFFF, 390, 50, 420, 80), 10);
  EXPECT_GT(Count(0xFFFFFF, 170, 200, 470, 260), 100);
  EXPECT_GT(Count(0x000000, 170, 200, 470, 260), 100);
  if (const char* out = std::getenv("VQD_FRAME_PNG")) {
    EXPECT_EQ(SaveScreenPng(out), 0);
  }
}
