// libFuzzer target: the controls file reader over arbitrary bytes.
#include <cstdio>
#include <cstdlib>

#include "fuzz/controls_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = RunControlsCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
