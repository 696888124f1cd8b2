/*
 * Dumps the screen as raw 640x480 pixels of 32 bits to a file whenever the frame counter is a
 * multiple of VQD_SHOT_EVERY. This happens only when that variable and VQD_SHOT_DIR are both set.
 * The plan is read once, on the first call.
 */
#include "app/screen_shots.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {
struct ShotPlan {
  std::string folder;
  uint32_t every;
};

ShotPlan ReadPlan() {
  const char* folder = std::getenv("VQD_SHOT_DIR");
  const char* every = std::getenv("VQD_SHOT_EVERY");
  if (folder == nullptr || every == nullptr) return ShotPlan{"", 0};
  const unsigned long n = std::strtoul(every, nullptr, 10);
  // An interval that is zero, not a number, or a million or more turns shots off;
  // VQD_SHOT_EVERY=60 saves each frame whose counter is a multiple of 60.
  return ShotPlan{folder, n > 0 && n < 1000000 ? static_cast<uint32_t>(n) : 0U};
}
}  // namespace

void SaveShotIfAsked(uint32_t frameCounter) {
  static const ShotPlan plan = ReadPlan();
  if (plan.every == 0 || frameCounter % plan.every != 0) return;
  // Raw pixels: compressing a picture costs more than a frame's time.
  std::vector<uint32_t> pixels(640 * 480);
  // A failed screen read skips this frame without a file.
  if (ReadScreenPixels(pixels.data()) != 0) return;
  // Named by the frame counter, so a counter seen twice, as after a replay seeks back, overwrites
  // the earlier file.
  const std::string path = plan.folder + "/frame_" + std::to_string(frameCounter) + ".rgb";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(pixels.data(), sizeof pixels[0], pixels.size(), f);
    std::fclose(f);
  }
}
