#include <gtest/gtest.h>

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
    const std::filesystem::path dev = MakeTempFolder("vqd-dev") / "dev";
    for (const std::string& d : c.devices) {
      std::filesystem::create_directories((dev / d).parent_path());
      std::ofstream(dev / d).put('\0');
    }
    EXPECT_EQ(PreferSoftwareRenderer(dev.c_str(), c.libglAlwaysSoftware), c.software) << c.name;
    std::filesystem::remove_all(dev.parent_path());
  }
}
}  // namespace
