// libFuzzer target: the music folder scan over folders made from fuzz bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz/bgm_scan_case.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (EnterScratchDir("vqd_fuzz_bgm").empty()) {
    std::perror("scratch folder");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = RunBgmScanCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
