#include "replay/replay.h"

#include <cstring>

#include "common/version.h"
#include "match/step.h"

namespace {
constexpr uint64_t kPrime = 1099511628211ULL;

// A session of the rules that reaches every phase: starts, attacks and
// crouches at random, long stretches of waiting for clocks to run out, and R.
uint64_t ScriptedSessionHash() {
  GameState s{};
  SeedMt19937(s.random, 20261216U);
  uint32_t x = 2463534242U;
  uint64_t h = 0;
  for (uint32_t frame = 0; frame < 24000; ++frame) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Quiet spans let rounds end on time as well as by knock-outs.
    const bool quiet = (frame / 3000) % 2 == 1;
    FrameCommands c{};
    c.trackCount = 3;
    c.white = UnpackCommand(quiet ? 0 : static_cast<uint8_t>(x & 0x0F));
    c.black = UnpackCommand(quiet ? 0 : static_cast<uint8_t>((x >> 8) & 0x0F));
    c.white.back = frame % 9000 == 8999;
    FrameEvents events{};
    StepGame(s, c, events);
    for (int i = 0; i < events.count; ++i) {
      const GameEvent& e = events.list[i];
      const uint32_t word = static_cast<uint32_t>(e.value) ^ (static_cast<uint32_t>(e.kind) << 24);
      h = (h ^ word) * kPrime;
    }
    if (frame % 60 == 0) h = (h ^ HashGameState(s)) * kPrime;
  }
  return h ^ HashGameState(s);
}

}  // namespace

uint64_t RulesHash() {
  static const uint64_t hash = ScriptedSessionHash();
  return hash;
}

ReplayHeader ReplayHeaderFor(const GameState& start, int32_t trackCount, int32_t padCount) {
  ReplayHeader h{};
  std::strncpy(h.gameVersion, kGameVersion, sizeof h.gameVersion - 1);
  h.rulesHash = RulesHash();
  h.random = start.random;
  h.frameCounter = start.frameCounter;
  h.trackCount = trackCount;
  h.padCount = padCount < 0 ? 0 : (padCount > kReplayMaxPadCount ? kReplayMaxPadCount : padCount);
  return h;
}

GameState ReplayStartState(const ReplayHeader& header) {
  // The start press resets the fighters and the match; only these carry over.
  GameState s{};
  s.random = header.random;
  s.frameCounter = header.frameCounter;
  s.inMatch = 0;
  return s;
}

FrameCommands ReplayCommands(const Replay& replay, uint32_t frame) {
  const size_t i = 2 * static_cast<size_t>(frame);
  return FrameCommands{UnpackCommand(replay.commands[i]), UnpackCommand(replay.commands[i + 1]),
                       replay.header.trackCount};
}

void BeginReplay(ReplayRecorder& recorder, const ReplayHeader& header) {
  recorder.recording = true;
  recorder.replay = Replay{};
  recorder.replay.header = header;
}

void AddFrame(ReplayRecorder& recorder, const FrameCommands& commands, const GameState& after) {
  Replay& r = recorder.replay;
  if (!recorder.recording || ReplayFrameCount(r) >= kReplayMaxFrames) return;
  r.commands.push_back(PackCommand(commands.white));
  r.commands.push_back(PackCommand(commands.black));
  r.finalHash = HashGameState(after);
  if (ReplayFrameCount(r) % kReplayHashInterval == 0) r.hashes.push_back(r.finalHash);
}

void BeginReplayOnStart(ReplayRecorder& recorder, const GameState& before,
                        const FrameCommands& commands, int32_t padCount) {
  // The start press is the replay's first frame; the state before it, its start.
  if (before.inMatch == 0 && StartPressed(commands))
    BeginReplay(recorder, ReplayHeaderFor(before, commands.trackCount, padCount));
}

bool AddMatchFrame(ReplayRecorder& recorder, const FrameCommands& commands,
                   const GameState& after) {
  if (!recorder.recording) return false;
  AddFrame(recorder, commands, after);
  return after.inMatch == 0;
}

Replay FinishReplay(ReplayRecorder& recorder) {
  recorder.recording = false;
  Replay done = std::move(recorder.replay);
  recorder.replay = Replay{};
  return done;
}
