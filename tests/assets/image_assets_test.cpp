// The shipped pictures as the game needs them: every file the sprite and
// stage tables name decodes at its expected size, backdrops are opaque, the
// scrolled layers tile at 640 pixels, and the layers a stage lacks are absent.
// Runs with the working directory assets/.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const kSpriteNames[] = {
    "Tachi0", "Tachi1", "Shagami0", "Shagami1", "Tochu1", "Blow1", "Blow2", "Blow3",
    "Assult1", "Assult2", "Assult3", "Assult4", "Assult5", "Assult6", "LowKick1", "LowKick2",
    "LowKick3", "Sweep1", "Sweep2", "Sweep3", "Sweep4", "Sweep5", "Sweep6",
    "ChuudanJakuGuard1", "ChuudanJakuGuard2", "ChuudanKyouGuard1", "ChuudanKyouGuard2",
    "ChuudanKyouGuard3", "ChuudanKyouGuard4", "GedanGuard1", "GedanGuard2",
    "ChuudanJakuYarare1", "ChuudanJakuYarare2", "ChuudanChuuYarare1", "ChuudanChuuYarare2",
    "ChuudanKyouYarare1", "ChuudanKyouYarare2", "ChuudanKyouYarare3", "GedanJakuYarare1",
    "GedanJakuYarare2", "GedanChuuYarare1", "GedanChuuYarare2", "GedanChuuYarare3",
    "GedanKyouYarare1", "GedanKyouYarare2", "GedanKyouYarare3", "GedanKyouYarare4",
    "KO1", "KO2", "KO3", "KO4", "KO5",
};
static_assert(std::size(kSpriteNames) == 52);

struct StageFiles {
  const char* stem;
  bool hasLayer[4];
};
// clang-format off
const StageFiles kStages[] = {
    // stem         layer 0 1     2     3
    {"sabaku",    {true,  true, true,  true}},
    {"sougen",    {true,  true, true,  true}},
    {"umi",       {true,  true, true,  true}},
    {"yakei",     {true,  true, true,  true}},
    {"mori",      {false, true, true,  true}},
    {"black",     {false, true, true,  true}},
    {"iwayama",   {false, true, false, true}},
    {"hoshizora", {true,  true, true,  true}},
};
// clang-format on
static_assert(std::size(kStages) == 8);

// A decoded picture as 8-bit RGBA, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

bool Decode(const std::string& path, Picture& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, out.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

std::string SpritePath(const char* name) { return std::string("image/player/") + name + ".png"; }

std::string LayerPath(const char* stem, int layer) {
  return std::string("image/stage/") + stem + "_layer" + std::to_string(layer) + ".png";
}

// Pixels the colour key would punch out although they were meant to be seen.
int KeyedVisiblePixels(const Picture& p) {
  int count = 0;
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    if (p.rgba[i + 3] != 0 && p.rgba[i] == 0 && p.rgba[i + 1] == 0 && p.rgba[i + 2] == 0) ++count;
  }
  return count;
}

// How different two pixels look: the largest channel step, colours weighted by alpha.
int Step(const uint8_t* a, const uint8_t* b) {
  int worst = std::abs(a[3] - b[3]);
  for (int c = 0; c < 3; ++c) {
    int pa = a[c] * a[3] / 255;
    int pb = b[c] * b[3] / 255;
    worst = std::max(worst, std::abs(pa - pb));
  }
  return worst;
}

// A layer drawn as two copies side by side shows column width-1 next to
// column 0. In a row where they continue each other the step between them is
// like the steps just beside it. A slanted edge may cross the seam in a few
// rows, as it crosses any column; more rows than that mean the two sides of
// the picture do not meet.
std::string SeamFault(const Picture& p) {
  constexpr int kAllowedRows = 12;
  int w = p.width;
  int broken = 0;
  int firstBroken = -1;
  for (int y = 0; y < p.height; ++y) {
    int beside = std::max({Step(p.At(w - 3, y), p.At(w - 2, y)), Step(p.At(w - 2, y), p.At(w - 1, y)),
                           Step(p.At(0, y), p.At(1, y)), Step(p.At(1, y), p.At(2, y))});
    int seam = Step(p.At(w - 1, y), p.At(0, y));
    if (seam > 2 * beside + 24) {
      ++broken;
      if (firstBroken < 0) firstBroken = y;
    }
  }
  if (broken <= kAllowedRows) return "";
  return std::to_string(broken) + " rows break at the seam, the first at y " + std::to_string(firstBroken);
}

class SpriteFile : public ::testing::TestWithParam<const char*> {};

TEST_P(SpriteFile, DecodesAt300By360WithATransparentBackground) {
  Picture p;
  ASSERT_TRUE(Decode(SpritePath(GetParam()), p)) << IMG_GetError();
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.height, 360);
  // The corners lie outside every pose, so the background there must be see-through.
  EXPECT_EQ(p.At(0, 0)[3], 0);
  EXPECT_EQ(p.At(p.width - 1, 0)[3], 0);
  EXPECT_EQ(KeyedVisiblePixels(p), 0);
}

INSTANTIATE_TEST_SUITE_P(AllSprites, SpriteFile, ::testing::ValuesIn(kSpriteNames),
                         [](const auto& param) { return std::string(param.param); });

struct LayerCase {
  const char* stem;
  int layer;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.stem << " layer " << c.layer; }

std::vector<LayerCase> PresentLayers() {
  std::vector<LayerCase> cases;
  for (const StageFiles& s : kStages) {
    for (int layer = 0; layer < 4; ++layer) {
      if (s.hasLayer[layer]) cases.push_back({s.stem, layer});
    }
  }
  return cases;
}

class StageLayerFile : public ::testing::TestWithParam<LayerCase> {};

TEST_P(StageLayerFile, DecodesAt640By480AndSuitsHowItIsDrawn) {
  const LayerCase& c = GetParam();
  Picture p;
  ASSERT_TRUE(Decode(LayerPath(c.stem, c.layer), p)) << IMG_GetError();
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  EXPECT_EQ(KeyedVisiblePixels(p), 0);
  if (c.layer == 0) {
    int seeThrough = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) seeThrough += p.rgba[i] != 255 ? 1 : 0;
    EXPECT_EQ(seeThrough, 0) << "the backdrop must be opaque";
  } else {
    EXPECT_EQ(SeamFault(p), "") << "the layer must tile at 640 pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(AllLayers, StageLayerFile, ::testing::ValuesIn(PresentLayers()),
                         [](const auto& param) {
                           return std::string(param.param.stem) + "_layer" +
                                  std::to_string(param.param.layer);
                         });

TEST(StageFiles, LayersAStageLacksHaveNoFile) {
  int absent = 0;
  for (const StageFiles& s : kStages) {
    for (int layer = 0; layer < 4; ++layer) {
      if (s.hasLayer[layer]) continue;
      ++absent;
      EXPECT_FALSE(std::filesystem::exists(LayerPath(s.stem, layer))) << LayerPath(s.stem, layer);
    }
  }
  EXPECT_EQ(absent, 4);  // mori 0, black 0, iwayama 0 and 2
}

TEST(StageFiles, NoStrayLayerFiles) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("image/stage")) {
    files += entry.path().extension() == ".png" ? 1 : 0;
  }
  EXPECT_EQ(files, 28);
}

constexpr double kTau = 6.283185307179586;

// The seam check itself, on made-up layers: one periodic, two that are not.
Picture Synthetic(int width, int height, double (*shade)(int x, int width)) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto v = static_cast<uint8_t>(std::lround(shade(x, width)));
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      px[0] = v;
      px[1] = v;
      px[2] = v;
      px[3] = 255;
    }
  }
  return p;
}

TEST(SeamCheck, AcceptsAPeriodicLayerAndRejectsOthers) {
  auto threeWaves = [](int x, int w) { return 128.0 + 100.0 * std::cos(kTau * 3.0 * x / w); };
  auto ramp = [](int x, int w) { return 255.0 * x / (w - 1); };
  auto twoAndAHalfWaves = [](int x, int w) { return 128.0 + 100.0 * std::cos(kTau * 2.5 * x / w); };
  EXPECT_EQ(SeamFault(Synthetic(640, 64, threeWaves)), "");
  EXPECT_NE(SeamFault(Synthetic(640, 64, ramp)), "");
  EXPECT_NE(SeamFault(Synthetic(640, 64, twoAndAHalfWaves)), "");
}

}  // namespace
