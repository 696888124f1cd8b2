#pragma once
// Small PNG and font fixtures for the pixel tests, made on the spot so that each
// test knows every pixel it draws. SDL is used directly here: this is test
// code, not game code.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

// Only for tests: a system face stands in for the game's own font.
inline constexpr const char* kTestFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A fresh empty folder under the system temp folder.
inline std::filesystem::path MakeTempFolder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (name + "-" + std::to_string(SDL_GetPerformanceCounter()));
  std::filesystem::create_directories(dir);
  return dir;
}

// pixel(x, y) gives 0xAARRGGBB.
inline void SavePng(const std::filesystem::path& path, int w, int h,
                    const std::function<uint32_t(int, int)>& pixel) {
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
  }
  ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << path;
  SDL_FreeSurface(s);
}

// `colour` drawn at brightness/255 on every channel. The two renderers the game
// meets differ here alone: the software one truncates each channel's product,
// OpenGL rounds it (200 * 192 / 255: 150 or 151). Either is right, nothing else.
inline ::testing::AssertionResult IsLit(uint32_t pixel, uint32_t colour, int brightness) {
  for (int shift : {16, 8, 0}) {
    const int c = static_cast<int>((colour >> shift) & 0xFF);
    const int p = static_cast<int>((pixel >> shift) & 0xFF);
    const int truncated = c * brightness / 255;
    const int rounded = (c * brightness + 127) / 255;
    if (p != truncated && p != rounded)
      return ::testing::AssertionFailure()
             << std::hex << "pixel 0x" << pixel << " is not 0x" << colour << " lit at " << std::dec
             << brightness << "/255";
  }
  return ::testing::AssertionSuccess();
}

// The kit started headless, drawing into the back buffer.
class KitScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWindowTitle("test");
    ASSERT_EQ(KitInit(), 0) << SDL_GetError();
    SelectDrawTarget(-2);
    SetDrawBrightness(255, 255, 255);
  }
  void TearDown() override { KitEnd(); }

  void Capture() {
    screen.assign(640 * 480, 0);
    ASSERT_EQ(ReadScreenPixels(screen.data()), 0);
  }
  // From the last Capture().
  uint32_t At(int x, int y) const { return screen[static_cast<size_t>(y * 640 + x)]; }

  std::vector<uint32_t> screen;
};
