// libFuzzer target: reading replay files made of fuzz bytes.
#include <cstdio>
#include <cstdlib>

#include "fuzz/replay_decode_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = RunReplayDecodeCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
