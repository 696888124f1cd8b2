// Online play: the cost of going back eight frames, two sessions over a slow
// and lossy wire for 20,000 frames, and the whole program hosting a match.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/loop.h"
#include "app/online_mode.h"
#include "bench/bench_support.h"
#include "net/online.h"
#include "net/rollback.h"
#include "net/transport.h"
#include "platform/platform.h"

namespace {
// Random input with a held crouch: about one call in 40 toggles crouching, about one in 7 punches,
// about one in 11 of the rest kicks, and start copies punch.
PlayerCommand RandomCommand(std::mt19937& rng, bool& crouching) {
  if (rng() % 40 == 0) crouching = !crouching;
  PlayerCommand c{};
  c.crouch = crouching;
  c.punch = rng() % 7 == 0;
  c.kick = !c.punch && rng() % 11 == 0;
  c.start = c.punch;
  return c;
}

// A session in a match with eight frames guessed, sent back eight frames
// and simulated to the present again.
void BM_Rollback8Frames(benchmark::State& state) {
  RollbackSession s;
  StartSession(s, OnlineStartState(3), Side::White, 0, 2);
  std::mt19937 rng(9);
  bool crouching = false;
  // For these 600 frames the remote command is known on each frame, so the session is confirmed up
  // to the present before any frame is guessed.
  for (uint32_t f = 0; f < 600; ++f) {
    FrameEvents events{};
    AddRemoteCommand(s, f, PackCommand(RandomCommand(rng, crouching)));
    AdvanceFrame(s, RandomCommand(rng, crouching), events);
  }
  // These kMaxPrediction frames get no remote command; they are the guessed frames that the timed
  // loop goes back over.
  for (int i = 0; i < kMaxPrediction; ++i) {
    FrameEvents events{};
    AdvanceFrame(s, RandomCommand(rng, crouching), events);
  }
  for (auto _ : state) {
    // Each iteration goes back kMaxPrediction frames from the present and simulates forward again.
    // No new remote command arrives, so every repeat does the same work.
    Resimulate(s, s.frame - static_cast<uint32_t>(kMaxPrediction));
    // Keeps the compiler from discarding the resimulated state.
    benchmark::DoNotOptimize(s.state);
  }
  state.counters["in_match"] = s.state.inMatch;
  state.SetLabel("8 frames");
}

// One datagram on the simulated wire.
struct InFlight {
  // The virtual millisecond at which the packet is delivered.
  int32_t due;
  int side;  // the receiver
  std::vector<uint8_t> bytes;
};

// Two sessions whose packets cross a wire of 50 ms each way, 20 ms of
// jitter either way and 3 % loss (reliable packets resent until through),
// passes every 17 ms on a virtual clock, 20,000 frames.
void BM_Session100msJitterLoss(benchmark::State& state) {
  // A fresh pair of sessions for each iteration: side 0 starts as the host and side 1 as the
  // joiner, both with the same RulesHash.
  for (auto _ : state) {
    OnlineSession sides[2];
    const uint64_t rules = RulesHash();
    StartOnline(sides[0], true, 2, 1234, 3, rules, 0);
    StartOnline(sides[1], false, 2, 0, 0, rules, 0);
    // The wire and each player's input have separate generators, so loss and latency draws never
    // shift either player's commands.
    std::mt19937 wire(77), input[2] = {std::mt19937(1), std::mt19937(2)};
    bool crouching[2] = {false, false};
    std::vector<InFlight> flying;
    auto post = [&](int from, const Outbox& out, int32_t now) {
      for (int32_t i = 0; i < out.count; ++i) {
        // Only unreliable packets are dropped, 3 in 100; reliable ones always arrive, as if resent
        // until they got through.
        const bool lost = !out.reliable[i] && wire() % 100 < 3;
        if (lost) continue;
        // wire() % 41 is 0 to 40, so latency runs from 30 to 70 ms. For example, a draw of 61
        // gives 20 and therefore 50 ms.
        const int32_t latency = 50 + static_cast<int32_t>(wire() % 41) - 20;
        // Delivered to the other side: 1 - from maps 0 to 1 and 1 to 0.
        flying.push_back(InFlight{now + latency, 1 - from,
                                  std::vector<uint8_t>(out.bytes[i], out.bytes[i] + out.sizes[i])});
      }
    };
    // Both sides report the connection at time 0, and their first packets go on the wire.
    for (int i = 0; i < 2; ++i) {
      Outbox out{};
      OnConnected(sides[i], 0, out);
      post(i, out, 0);
    }
    uint32_t maxGap = 0, desyncs = 0, compared = 0;
    int32_t now = 0;
    // Ends when the host reaches frame 20,000, or after 800,000 virtual ms so that a stalled pair
    // cannot run forever.
    while (sides[0].rollback.frame < 20000 && now < 20000 * 40) {
      ++now;
      // k advances only when nothing is erased, because erase moves the next packet into slot k.
      // Replies are appended with at least 30 ms of latency, so they are delivered on a later
      // millisecond.
      for (size_t k = 0; k < flying.size();) {
        if (flying[k].due <= now) {
          Outbox out{};
          // Moved out before the erase, which would otherwise destroy the bytes that ReceivePacket
          // reads.
          const InFlight f = std::move(flying[k]);
          flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(k));
          ReceivePacket(sides[f.side], f.bytes.data(), f.bytes.size(), now, out);
          post(f.side, out, now);
        } else {
          ++k;
        }
      }
      for (int i = 0; i < 2; ++i) {
        // Each side ticks every 17 ms, with the joiner 8 ms behind the host's phase: side 0 ticks
        // at 17, 34 and so on, side 1 at 8, 25 and so on.
        if ((now - 8 * i) % 17 != 0) continue;
        Outbox out{};
        FrameEvents events{};
        TickOnline(sides[i], RandomCommand(input[i], crouching[i]), now, events, out);
        post(i, out, now);
      }
      const uint32_t a = sides[0].rollback.frame, b = sides[1].rollback.frame;
      // The largest distance between the two sides' frame counters at any millisecond.
      maxGap = std::max(maxGap, a > b ? a - b : b - a);
      // Compares, in order, every frame both sides have confirmed. compared carries over between
      // milliseconds, so each frame's hashes are compared only once.
      for (;;) {
        uint64_t ha = 0, hb = 0;
        if (!ConfirmedHash(sides[0].rollback, compared, ha) ||
            !ConfirmedHash(sides[1].rollback, compared, hb))
          break;
        if (ha != hb) ++desyncs;
        ++compared;
      }
    }
    const RollbackSession& r0 = sides[0].rollback;
    const RollbackSession& r1 = sides[1].rollback;
    // Rates use the lower frame count of the two sides.
    const double frames = static_cast<double>(std::min(r0.frame, r1.frame));
    state.counters["frames"] = frames;
    state.counters["largest_rollback"] = std::max(r0.largestRollback, r1.largestRollback);
    state.counters["stall_percent"] =
        100.0 * static_cast<double>(std::max(r0.stalls, r1.stalls)) / frames;
    state.counters["sync_wait_percent"] =
        100.0 * static_cast<double>(std::max(sides[0].syncWaits, sides[1].syncWaits)) / frames;
    state.counters["max_frame_gap"] = maxGap;
    // A session the host ended with a desync counts in addition to any hash mismatches found here.
    state.counters["desyncs"] = desyncs + (sides[0].end == OnlineEnd::Desync ? 1 : 0);
    state.counters["compared_frames"] = compared;
    state.counters["ended"] = sides[0].phase == OnlinePhase::Ended || sides[1].phase == OnlinePhase::Ended;
  }
}

// User plus system processor time for the whole process, so the joiner's work in this process is
// counted too.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The whole program hosting an online match for ten seconds, paced and drawn
// headless, against a joiner in this process over ENet on 127.0.0.1 that
// punches and kicks at random (its share of the work is counted too). Both
// record their matches, as the program does; the files go to a scratch folder.
void BM_OnlineMatchPacing(benchmark::State& state) {
  if (!StartPlatform()) {
    state.SkipWithError("KitInit failed");
    return;
  }
  // The old value is copied because XDG_DATA_HOME is pointed at a scratch folder for the
  // recordings and restored at the end.
  const char* was = std::getenv("XDG_DATA_HOME");
  const std::string before = was != nullptr ? was : "";
  char scratch[] = "/tmp/vqd_bench_data_XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so scratch then names the new folder.
  if (mkdtemp(scratch) == nullptr || setenv("XDG_DATA_HOME", scratch, 1) != 0) {
    state.SkipWithError("no scratch data folder");
    return;
  }
  StartUp();
  Options host;
  host.mode = Mode::Host;
  host.port = 17460;
  host.recordReplays = true;
  OnlineSession joiner;
  NetLink link{};
  // The joiner runs in this process and is driven directly in the loop below, not by OnlineFrame.
  StartOnline(joiner, false, 2, 0, 0, RulesHash(), GetMillis(), true);
  std::mt19937 rng(5);
  bool crouching = false;
  uint32_t matchFrames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    // Sets the first pacing mark before the timed passes.
    PaceFrame();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 10.0) {
      if (!OnlineFrame(host)) break;
      // The join link is opened on the first pass, after OnlineFrame has run for the host, and
      // again on any pass where its host pointer is null.
      if (link.host == nullptr) OpenJoinLink(link, "127.0.0.1", host.port);
      PumpLink(link, joiner, GetMillis());
      Outbox out{};
      FrameEvents events{};
      TickOnline(joiner, RandomCommand(rng, crouching), GetMillis(), events, out);
      SendOutbox(link, out);
      // Counts the passes the joiner spent in a match, showing whether the measurement covered
      // play.
      if (joiner.rollback.state.inMatch == 1) ++matchFrames;
      // The joiner's work shares the host's pass, and the pass is paced once here.
      PaceFrame();
      ProcessMessages();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cpu_percent"] = 100.0 * (CpuSeconds() - cpuStart) / wall;
  }
  state.counters["match_frames"] = matchFrames;
  state.counters["joiner_frames"] = joiner.rollback.frame;
  // Teardown goes host session, joiner link, program, then platform.
  LeaveOnline();
  CloseLink(link);
  ShutDown();
  StopPlatform();
  std::error_code ignored;
  // Removal errors are ignored so that a leftover file cannot fail the benchmark.
  std::filesystem::remove_all(scratch, ignored);
  // Restores the variable as it was, and unsets it if it had been unset.
  if (was != nullptr) setenv("XDG_DATA_HOME", before.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}
}  // namespace

BENCHMARK(BM_Rollback8Frames)->Unit(benchmark::kMicrosecond);
// A single iteration, because each one runs a whole 20,000-frame session.
BENCHMARK(BM_Session100msJitterLoss)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnlineMatchPacing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
