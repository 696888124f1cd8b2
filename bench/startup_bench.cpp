// Start-up with every asset until the first frame could be drawn, with none
// and with fifty music files in the music folder, and the memory it holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/bench_support.h"

namespace fs = std::filesystem;

namespace {
// A game folder beside the shipped assets whose music folder holds `tracks`
// files, made by linking the shipped tracks over and over.
fs::path PrepareFolder(const fs::path& assets, int tracks) {
  const fs::path dir = fs::temp_directory_path() / ("vqd_startup_" + std::to_string(tracks));
  fs::remove_all(dir);
  fs::create_directories(dir / "sound" / "bgm");
  fs::create_directory_symlink(assets / "image", dir / "image");
  fs::create_directory_symlink(assets / "font", dir / "font");
  fs::create_directory_symlink(assets / "sound" / "se", dir / "sound" / "se");
  std::vector<fs::path> shipped;
  for (const auto& entry : fs::directory_iterator(assets / "sound" / "bgm"))
    if (entry.is_regular_file()) shipped.push_back(entry.path());
  std::sort(shipped.begin(), shipped.end());
  for (int i = 0; i < tracks && !shipped.empty(); ++i) {
    const fs::path& from = shipped[static_cast<size_t>(i) % shipped.size()];
    fs::create_symlink(from, dir / "sound" / "bgm" / ("track" + std::to_string(i) + from.extension().string()));
  }
  return dir;
}

void BM_StartUp(benchmark::State& state) {
  const fs::path assets = fs::current_path();
  const fs::path dir = PrepareFolder(assets, static_cast<int>(state.range(0)));
  fs::current_path(dir);
  size_t resident = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!StartPlatform()) {
      state.SkipWithError("KitInit failed");
      break;
    }
    StartUp();
    const auto ready = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(ready - start).count());
    resident = ResidentBytes();
    ShutDown();
    StopPlatform();
  }
  state.counters["rss_MB"] = static_cast<double>(resident) / 1048576.0;
  fs::current_path(assets);
  fs::remove_all(dir);
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(50)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
