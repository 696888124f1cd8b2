// A frame that repeats the last presented picture is neither drawn nor
// presented. The player must not see a difference: the same scripted play runs
// once drawing and presenting every frame and once skipping, and the window's
// picture after every pass must be the same in both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/game.h"
#include "common/random.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"
#include "tests/robust/robust_support.h"

namespace {
using namespace robust;

constexpr int kTitlePasses = 200;  // the title's words blink: shown, hidden, shown
constexpr int kMatchPasses = 700;  // the round's calls, then both players attacking

// What the window shows, not the back buffer: a skipped frame leaves the
// window's last picture in place.
uint64_t WindowHash() {
  // The software renderer draws the window into its surface and presents that.
  SDL_Surface* surface = SDL_GetWindowSurface(kit.window);
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  if (!surface) return 0;
  uint64_t hash = 14695981039346656037ULL;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) hash = (hash ^ (row[x] & 0xffffffU)) * 1099511628211ULL;
  }
  return hash;
}

// The keys each player presses on a pass of the match: punches and kicks a few
// times a second, White crouching for a while.
void HoldMatchKeys(int n) {
  HoldKey(SDL_SCANCODE_A, n % 23 == 0);
  HoldKey(SDL_SCANCODE_D, n % 37 == 5);
  HoldKey(SDL_SCANCODE_LEFT, n % 19 == 3);
  HoldKey(SDL_SCANCODE_RIGHT, n % 41 == 9);
  HoldKey(SDL_SCANCODE_S, n % 300 > 200);
}

struct Played {
  std::vector<uint64_t> shown;  // the window's picture after each pass
  int presents = 0;
};

Played Play(bool skipRepeated) {
  Played run;
  GameFolder folder;
  VirtualPads pads(0);
  EXPECT_EQ(StartKit(), 0);
  kit.skipRepeatedFrames = skipRepeated;
  TimedStartUp();
  SeedMt19937(game.random, SeedForStage(0));
  for (int n = 0; n < kTitlePasses; ++n) {
    EXPECT_TRUE(Pass());
    run.shown.push_back(WindowHash());
  }
  HoldKey(SDL_SCANCODE_A, true);
  for (int n = 0; n < kMatchPasses; ++n) {
    EXPECT_TRUE(Pass());
    run.shown.push_back(WindowHash());
    HoldMatchKeys(n);
  }
  EXPECT_EQ(game.inMatch, 1);
  for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                           SDL_SCANCODE_S})
    HoldKey(key, false);
  run.presents = kit.presentCount;
  ShutDown();
  kit.skipRepeatedFrames = true;
  EXPECT_EQ(KitEnd(), 0);
  return run;
}

TEST(RepeatedFrames, TheWindowShowsTheSamePicturesWhetherRepeatsAreSkippedOrNot) {
  const Played every = Play(false);
  const Played skipping = Play(true);
  const int passes = kTitlePasses + kMatchPasses;
  ASSERT_EQ(every.shown.size(), static_cast<size_t>(passes));
  ASSERT_EQ(skipping.shown.size(), every.shown.size());
  for (int n = 0; n < passes; ++n)
    ASSERT_EQ(skipping.shown[static_cast<size_t>(n)], every.shown[static_cast<size_t>(n)])
        << "pass " << n << (n < kTitlePasses ? " (title)" : " (match)");
  // The play changes the picture often enough for the comparison to mean something.
  int changes = 0;
  for (size_t n = 1; n < every.shown.size(); ++n) changes += every.shown[n] != every.shown[n - 1];
  EXPECT_GT(changes, 50);
  EXPECT_EQ(every.presents, passes);
  // The title changes twice in 90 passes; the match's fighters and clock more often.
  EXPECT_LT(skipping.presents, passes / 2);
  EXPECT_GT(skipping.presents, 10);
  std::printf("[ frames ] %d passes: %d presented with repeats skipped\n", passes,
              skipping.presents);
}

// Pictures drawn after a read of the back buffer and a skipped present land in
// the back buffer as if nothing had been skipped.
TEST(RepeatedFrames, ReadingTheBackBufferMidFrameKeepsTheFrameWhole) {
  GameFolder folder;
  ASSERT_EQ(StartKit(), 0);
  for (int n = 0; n < 3; ++n) {
    FillBox(0, 0, 640, 480, kWhite, 1);
    EXPECT_EQ(PixelAt(10, 10), kWhite) << "pass " << n;  // a read draws what is recorded
    FillBox(0, 0, 20, 20, kLightRed, 1);
    FlipScreen();
    EXPECT_EQ(PixelAt(10, 10), kLightRed) << "pass " << n;
    EXPECT_EQ(PixelAt(30, 30), kWhite) << "pass " << n;
  }
  EXPECT_EQ(kit.presentCount, 1);
  // A frame that does not begin by covering the screen depends on what was
  // there before, so it is always presented.
  FillBox(0, 0, 20, 20, kLightGreen, 1);
  FlipScreen();
  FillBox(0, 0, 20, 20, kLightGreen, 1);
  FlipScreen();
  EXPECT_EQ(kit.presentCount, 3);
  // The window may have lost its picture: the next frame is presented again.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  FillBox(0, 0, 640, 480, kWhite, 1);
  FlipScreen();
  FillBox(0, 0, 640, 480, kWhite, 1);
  FlipScreen();
  EXPECT_EQ(kit.presentCount, 4);
  SDL_PushEvent(&exposed);
  ProcessMessages();
  FillBox(0, 0, 640, 480, kWhite, 1);
  FlipScreen();
  EXPECT_EQ(kit.presentCount, 5);
  EXPECT_EQ(KitEnd(), 0);
}

// One frame of the table below: a covering box, a picture and a text, each of
// which a case may change from the first frame to the second.
struct FrameDraws {
  Colour box = kWhite;
  int imageX = 100;
  bool mirrored = false;
  int brightness = 255;
  const char* text = "12";
  Colour textColour = kLightRed;
};

struct ChangeCase {
  const char* name;
  FrameDraws second;
  bool presented;
};

// clang-format off
const ChangeCase kChanges[] = {
  // name                   second frame                                        presented
  {"nothing",              {},                                                  false},
  {"the box's colour",     {kLightGreen, 100, false, 255, "12", kLightRed},     true},
  {"the picture's place",  {kWhite,      101, false, 255, "12", kLightRed},     true},
  {"the picture mirrored", {kWhite,      100, true,  255, "12", kLightRed},     true},
  {"the brightness",       {kWhite,      100, false, 128, "12", kLightRed},     true},
  {"the text",             {kWhite,      100, false, 255, "13", kLightRed},     true},
  {"the text's colour",    {kWhite,      100, false, 255, "12", kLightGreen},   true},
};
// clang-format on

TEST(RepeatedFrames, AFrameIsPresentedWhenAnyOfItsDrawsChanges) {
  GameFolder folder;
  ASSERT_EQ(StartKit(), 0);
  const KitHandle image = LoadImageFile("image/player/Tachi1.png", 0);
  const KitHandle font = CreateFontToHandle("FAMania", 20, 1, 1, -1, 1, 0, -1);
  ASSERT_GE(image, 0);
  ASSERT_GE(font, 0);
  auto draw = [&](const FrameDraws& d) {
    SetDrawBrightness(255, 255, 255);
    FillBox(0, 0, 640, 480, d.box, 1);
    SetDrawBrightness(d.brightness, d.brightness, d.brightness);
    if (d.mirrored)
      DrawImageMirrored(d.imageX, 50, image, 1);
    else
      DrawImage(d.imageX, 50, image, 1);
    DrawTextWithFont(10, 10, d.text, d.textColour, font, kBlack, 0);
    FlipScreen();
  };
  for (const ChangeCase& c : kChanges) {
    draw(FrameDraws{});
    draw(FrameDraws{});  // a repeat, whatever came before
    const int before = kit.presentCount;
    draw(c.second);
    EXPECT_EQ(kit.presentCount - before, c.presented ? 1 : 0) << c.name;
  }
  EXPECT_EQ(KitEnd(), 0);
}
}  // namespace
