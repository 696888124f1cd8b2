// libFuzzer target: images, sounds and fonts loaded from fuzz bytes through the
// SDL back-end on SDL's dummy video and audio drivers.
#include <cstdio>
#include <cstdlib>

#include "fuzz/media_case.h"
#include "fuzz/scratch_dir.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (EnterScratchDir("vqd_fuzz_media").empty() || KitInit() != 0) {
    std::fprintf(stderr, "no scratch folder or no kit\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = RunMediaCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
