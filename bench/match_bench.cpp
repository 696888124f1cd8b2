// The costs of one frame: the match update alone, a whole match frame and a
// title frame on the software renderer with the real assets.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/game.h"
#include "app/title.h"
#include "bench/bench_support.h"
#include "common/game_state.h"
#include "input/input.h"
#include "match/hud.h"
#include "match/match.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

namespace {
// Random presses and crouches for both players on the keyboard, from a
// generator of the benchmark's own so the game's random source is untouched.
struct Presses {
  uint32_t state = 2463534242U;

  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }

  FrameCommands Frame() {
    InputSnapshot& in = inputSnapshot;
    for (int i = 0; i < 256; ++i) in.keysPrev[i] = in.keys[i];
    const uint32_t r = Next();
    in.keys[Dik::A] = static_cast<int8_t>((r & 7U) == 0);
    in.keys[Dik::D] = static_cast<int8_t>((r & 0x38U) == 0);
    in.keys[Dik::S] = static_cast<int8_t>((r & 0x100U) != 0 && (r & 0x200U) != 0);
    in.keys[Dik::Left] = static_cast<int8_t>((r & 0x1C00U) == 0);
    in.keys[Dik::Right] = static_cast<int8_t>((r & 0xE000U) == 0);
    in.keys[Dik::Down] = static_cast<int8_t>((r & 0x10000U) != 0 && (r & 0x20000U) != 0);
    return CommandsFromSnapshot(in, kDefaultBindings, 0);
  }
};

void StartMatch() {
  game.inMatch = 1;
  ResetMatch(game);
}

// One match update on the presses, its events dropped.
void Update(const FrameCommands& commands) {
  FrameEvents events{};
  UpdateMatch(game, commands, events);
}

void BM_UpdateMatch(benchmark::State& state) {
  if (!StartPlatform()) return state.SkipWithError("KitInit failed");
  StartUp();
  StartMatch();
  Presses presses;
  int64_t hits = 0;
  for (auto _ : state) {
    Update(presses.Frame());
    if (game.white.action >= FighterAction::ChuudanJakuGuard) ++hits;
    if (game.inMatch == 0) StartMatch();
  }
  state.counters["reeling_share"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations());
  ShutDown();
  StopPlatform();
}
BENCHMARK(BM_UpdateMatch)->Unit(benchmark::kNanosecond);

// A time-up with both fighters hurt: the phase that draws the most (stage,
// both fighters, bars with red trails, clock, counters and three texts).
GameState BusiestFrame() {
  StartMatch();
  game.match.stage = 0;  // a stage with all four layers
  game.match.phase = MatchPhase::Combat;
  game.match.phaseFrame = 2000;
  game.match.timeLeft = 1;
  game.white.hp = 522;
  game.white.hpTrail = 800;
  game.black.hp = 1044;
  game.black.hpTrail = 1300;
  Update(FrameCommands{});  // the clock runs out
  Presses presses;
  for (int frame = 0; frame < 10; ++frame) {
    Update(presses.Frame());
  }
  return game;
}

void BM_MatchFrame(benchmark::State& state) {
  if (!StartPlatform()) return state.SkipWithError("KitInit failed");
  StartUp();
  const GameState busiest = BusiestFrame();
  if (busiest.match.phase != MatchPhase::TimeUp) state.SkipWithError("no time-up reached");
  // The cost of drawing and presenting the frame: a repeat would be skipped.
  kit.skipRepeatedFrames = false;
  Presses presses;
  for (auto _ : state) {
    game = busiest;
    Update(presses.Frame());
    FillBox(0, 0, 640, 480, kWhite, 1);
    DrawMatch(game);
    FlipScreen();  // the renderer batches its work until the picture is shown
  }
  SaveScreenPng("/tmp/vqd_bench_match_frame.png");
  kit.skipRepeatedFrames = true;
  ShutDown();
  StopPlatform();
}
BENCHMARK(BM_MatchFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_TitleFrame(benchmark::State& state) {
  if (!StartPlatform()) return state.SkipWithError("KitInit failed");
  StartUp();
  kit.skipRepeatedFrames = false;  // as above: every pass drawn and presented
  for (auto _ : state) {
    DrawTitle(45);  // the words are showing
    FlipScreen();
  }
  kit.skipRepeatedFrames = true;
  ShutDown();
  StopPlatform();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// Ten minutes of play at 58.8 passes a second, unpaced: memory must stay flat.
void BM_TenMinutesMemory(benchmark::State& state) {
  if (!StartPlatform()) return state.SkipWithError("KitInit failed");
  StartUp();
  StartMatch();
  Presses presses;
  size_t afterWarmUp = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 35295; ++frame) {
      Update(presses.Frame());
      FillBox(0, 0, 640, 480, kWhite, 1);
      DrawMatch(game);
      FlipScreen();
      if (game.inMatch == 0) StartMatch();
      if (frame == 3000) afterWarmUp = ResidentBytes();
    }
  }
  const size_t atEnd = ResidentBytes();
  state.counters["rss_after_warmup_MB"] = static_cast<double>(afterWarmUp) / 1048576.0;
  state.counters["rss_at_end_MB"] = static_cast<double>(atEnd) / 1048576.0;
  ShutDown();
  StopPlatform();
}
BENCHMARK(BM_TenMinutesMemory)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace
