// The paced main loop, headless: processor time per second of play and the
// spread of pass intervals, on the title screen and during a match.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/game.h"
#include "app/loop.h"
#include "audio/bgm.h"
#include "bench/bench_support.h"
#include "common/game_state.h"
#include "match/match.h"

namespace {
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[i];
}

// Runs real passes for `seconds` and reports CPU use and pass intervals.
void RunPaced(benchmark::State& state, bool match, double seconds) {
  if (!StartPlatform()) {
    state.SkipWithError("KitInit failed");
    return;
  }
  StartUp();
  // A match as a player starts it: a fresh match with its music playing.
  auto startMatch = [] {
    game.inMatch = 1;
    ResetMatch(game);
    if (bgmList.bgmCount > 0) PlayBgm(0);
  };
  if (match) startMatch();
  std::vector<double> intervals;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    PaceFrame();  // set the first mark
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(last - start).count() < seconds) {
      RunPass();
      // Keep the match running through its rounds for the whole measurement.
      if (match && game.inMatch == 0) startMatch();
      const auto now = std::chrono::steady_clock::now();
      intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
    const double wall = std::chrono::duration<double>(last - start).count();
    state.counters["cpu_percent"] = 100.0 * (CpuSeconds() - cpuStart) / wall;
  }
  state.counters["passes"] = static_cast<double>(intervals.size());
  state.counters["p50_ms"] = Percentile(intervals, 0.50);
  state.counters["p99_ms"] = Percentile(intervals, 0.99);
  state.counters["max_ms"] = *std::max_element(intervals.begin(), intervals.end());
  ShutDown();
  StopPlatform();
}

void BM_TitleIdlePacing(benchmark::State& state) { RunPaced(state, false, 10.0); }
void BM_MatchPacing(benchmark::State& state) { RunPaced(state, true, 10.0); }
}  // namespace

BENCHMARK(BM_TitleIdlePacing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MatchPacing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
