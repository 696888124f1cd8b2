// libFuzzer target: datagrams from the network, read and played into a session.
#include <cstdio>
#include <cstdlib>

#include "fuzz/packet_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = RunPacketCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
