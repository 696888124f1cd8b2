// Checking a stored whole five-round match: decoding its bytes and playing
// every frame headless against its stored hashes, as --verify-replay does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/playback.h"
#include "replay/replay.h"

namespace {
void BM_VerifyFiveRoundMatch(benchmark::State& state) {
  // A missing or unreadable file leaves the bytes empty; the decode check below then decides
  // whether to skip.
  std::ifstream in(std::string(VQD_SOURCE_DIR) + "/tests/replays/five_time_ups.vqdreplay",
                   std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  Replay replay;
  std::string error;
  // Decoded once before timing, so a bad file is reported with its error instead of being timed.
  if (!DecodeReplay(bytes.data(), bytes.size(), replay, error))
    return state.SkipWithError(error.c_str());
  bool allMatched = true;
  for (auto _ : state) {
    // Decoding is inside the loop, so the timing covers both the decode and the verification.
    DecodeReplay(bytes.data(), bytes.size(), replay, error);
    const VerifyResult v = VerifyReplay(replay);
    // A failure in any iteration marks the whole run; it is checked after timing so the check adds
    // nothing per iteration.
    allMatched = allMatched && v.matches;
    benchmark::DoNotOptimize(v);
  }
  if (!allMatched) return state.SkipWithError("the stored match did not verify");
  state.counters["frames"] = static_cast<double>(ReplayFrameCount(replay));
}
BENCHMARK(BM_VerifyFiveRoundMatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace
