/*
 * Tests the kit's renderer choice against a fake /dev folder made in a temporary directory.
 * PreferSoftwareRenderer decides, from the device files present and from LIBGL_ALWAYS_SOFTWARE,
 * whether OpenGL could only be a software rasterizer. ChooseRenderer is then checked for the SDL
 * hints it sets for the render driver and for framebuffer acceleration.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fixture_images.h"
#include "platform/sdl/sdl_kit.h"

namespace {
struct RendererCase {
  const char* name;
  std::vector<std::string> devices;  // files made under the fake /dev
  const char* libglAlwaysSoftware;
  bool software;
};

// clang-format off
const RendererCase kCases[] = {
  // name                       devices                      LIBGL_ALWAYS_SOFTWARE  software
  {"no graphics device",        {"null", "dri/by-path"},     nullptr,               true},
  {"no /dev at all",            {},                          nullptr,               true},
  {"DRI render node",           {"dri/renderD128"},          nullptr,               false},
  {"DRI card only",             {"dri/card0"},               nullptr,               false},
  {"NVIDIA driver",             {"nvidiactl", "nvidia0"},    nullptr,               false},
  {"GPU, software forced",      {"dri/renderD128"},          "1",                   true},
  {"GPU, software not forced",  {"dri/renderD128"},          "0",                   false},
  {"GPU, empty variable",       {"dri/renderD128"},          "",                    false},
};
// clang-format on

TEST(RendererChoice, SoftwareRendererWhereOpenGlCouldOnlyBeASoftwareRasterizer) {
  for (const RendererCase& c : kCases) {
    // Each case gets its own temporary folder. The dev subfolder is created only when a device
    // file is written, which gives the case with no /dev at all.
    const std::filesystem::path dev = MakeTempFolder("vqd-dev") / "dev";
    for (const std::string& d : c.devices) {
      std::filesystem::create_directories((dev / d).parent_path());
      // Writing one zero byte creates the file; the test gives it no other content.
      std::ofstream(dev / d).put('\0');
    }
    // Only the value "1" forces software in these cases. "0" and the empty string leave a GPU in
    // use, and nullptr means the variable is unset.
    EXPECT_EQ(PreferSoftwareRenderer(dev.c_str(), c.libglAlwaysSoftware), c.software) << c.name;
    std::filesystem::remove_all(dev.parent_path());
  }
}
// Whoever picks the software renderer, the player or the game, its window
// must not be backed by OpenGL; a machine with a graphics device is left to SDL.
TEST(RendererChoice, SoftwareRendererNeverBacksItsWindowWithOpenGl) {
  const char* kept = SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION");
  // SDL_GetHint also reports a hint taken from the environment, so a preset
  // SDL_FRAMEBUFFER_ACCELERATION would mask what ChooseRenderer sets.
  if (kept) GTEST_SKIP() << "the environment sets SDL_FRAMEBUFFER_ACCELERATION";
  const std::filesystem::path withGpu = MakeTempFolder("vqd-dev");
  std::filesystem::create_directories(withGpu / "dri");
  std::ofstream(withGpu / "dri" / "renderD128").put('\0');
  const std::filesystem::path withoutGpu = MakeTempFolder("vqd-dev");
  struct {
    const char* name;
    std::filesystem::path dev;
    const char* playerDriver;
    const char* renderer;
    const char* acceleration;
  } const cases[] = {
      {"no device", withoutGpu, nullptr, "software", "0"},
      {"device, player asks for software", withGpu, "software", "software", "0"},
      {"device", withGpu, nullptr, nullptr, nullptr},
      {"no device, player asks for opengl", withoutGpu, "opengl", "opengl", nullptr},
  };
  for (const auto& c : cases) {
    if (c.playerDriver)
      setenv("SDL_RENDER_DRIVER", c.playerDriver, 1);
    else
      unsetenv("SDL_RENDER_DRIVER");
    // LIBGL_ALWAYS_SOFTWARE is cleared so that the host's setting cannot turn the GPU case to
    // software. SDL_ResetHints drops the hints left by the previous case.
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    SDL_ResetHints();
    ChooseRenderer(c.dev.c_str());
    const char* renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // An unset hint shows as "-" on both sides, so the GPU case passes only if ChooseRenderer set
    // neither hint.
    EXPECT_EQ(std::string(renderer ? renderer : "-"), c.renderer ? c.renderer : "-") << c.name;
    EXPECT_EQ(std::string(acceleration ? acceleration : "-"), c.acceleration ? c.acceleration : "-")
        << c.name;
  }
  // Restores the render driver variable and the hints so that later tests do not inherit them.
  unsetenv("SDL_RENDER_DRIVER");
  SDL_ResetHints();
  std::filesystem::remove_all(withGpu);
  std::filesystem::remove_all(withoutGpu);
}
}  // namespace
