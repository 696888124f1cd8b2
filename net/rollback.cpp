#include "net/rollback.h"

#include "common/random.h"
#include "match/match.h"
#include "match/step.h"

namespace {
constexpr uint8_t kHeldBits = 1;  // crouch: the only control a command holds

uint32_t Slot(uint32_t f, uint32_t size) { return f & (size - 1U); }

// Presses last one frame, so the guess repeats only what the other player
// holds: repeating a punch would throw one every frame.
uint8_t RemoteFor(const RollbackSession& s, uint32_t f) {
  if (f < s.remoteNext) return s.remote[Slot(f, kCommandWindow)];
  if (s.remoteNext == 0) return 0;
  return static_cast<uint8_t>(s.remote[Slot(s.remoteNext - 1U, kCommandWindow)] & kHeldBits);
}

void StepFrame(RollbackSession& s, FrameEvents& events) {
  const uint32_t f = s.frame;
  s.saved[Slot(f, kSavedStates)] = s.state;
  s.used[Slot(f, kCommandWindow)] = RemoteFor(s, f);
  const FrameCommands commands = CommandsForFrame(s, f);
  StepGame(s.state, commands, events);
  ++s.frame;
}

// Online replays have no joypad layout to tell: each side played with its own
// first controls.
void RecordMatch(RollbackSession& s, uint32_t f, const GameState& after) {
  const FrameCommands commands = CommandsForFrame(s, f);
  BeginReplayOnStart(s.recorder, s.saved[Slot(f, kSavedStates)], commands, 0);
  if (AddMatchFrame(s.recorder, commands, after)) s.finished.push_back(FinishReplay(s.recorder));
}

// Frames below both sides' known commands can no longer change: their hashes
// are what the two sides compare.
void RecordConfirmed(RollbackSession& s) {
  if (s.rollbackPending) return;
  const uint32_t limit = s.remoteNext < s.frame ? s.remoteNext : s.frame;
  while (s.confirmedNext < limit) {
    const uint32_t after = s.confirmedNext + 1U;
    if (s.frame - after >= kSavedStates) return;
    const GameState& st = after == s.frame ? s.state : s.saved[Slot(after, kSavedStates)];
    s.confirmedHash[Slot(s.confirmedNext, kHashWindow)] = HashGameState(st);
    if (s.recordMatches) RecordMatch(s, s.confirmedNext, st);
    ++s.confirmedNext;
  }
}
}  // namespace

FrameCommands CommandsForFrame(const RollbackSession& s, uint32_t f) {
  const PlayerCommand mine = UnpackCommand(s.local[Slot(f, kCommandWindow)]);
  const PlayerCommand theirs = UnpackCommand(RemoteFor(s, f));
  if (s.localSide == Side::White) return FrameCommands{mine, theirs, s.trackCount};
  return FrameCommands{theirs, mine, s.trackCount};
}

GameState OnlineStartState(uint32_t seed) {
  GameState state{};
  ResetMatch(state);
  SeedMt19937(state.random, seed);
  return state;
}

void StartSession(RollbackSession& s, const GameState& start, Side localSide, int32_t inputDelay,
                  int32_t trackCount, bool recordMatches) {
  s = RollbackSession{};
  s.recordMatches = recordMatches;
  s.state = start;
  s.localSide = localSide;
  s.inputDelay = inputDelay < 0 ? 0 : (inputDelay > kMaxInputDelay ? kMaxInputDelay : inputDelay);
  s.trackCount = trackCount;
  // The first frames, before the first command reaches the game, are empty.
  s.localNext = static_cast<uint32_t>(s.inputDelay);
}

void Resimulate(RollbackSession& s, uint32_t from) {
  if (from >= s.frame || s.frame - from > kSavedStates - 1U) return;
  const uint32_t present = s.frame;
  s.state = s.saved[Slot(from, kSavedStates)];
  s.frame = from;
  // Frames shown before are not heard again.
  FrameEvents unheard{};
  while (s.frame < present) {
    unheard.count = 0;
    StepFrame(s, unheard);
  }
  s.lastRollback = static_cast<int32_t>(present - from);
  if (s.lastRollback > s.largestRollback) s.largestRollback = s.lastRollback;
  ++s.rollbacks;
}

bool AdvanceFrame(RollbackSession& s, const PlayerCommand& localCommand, FrameEvents& events) {
  if (s.rollbackPending) {
    s.rollbackPending = false;
    Resimulate(s, s.rollbackFrom);
  }
  RecordConfirmed(s);
  if (s.frame >= s.remoteNext + static_cast<uint32_t>(kMaxPrediction)) {
    ++s.stalls;
    return false;
  }
  s.local[Slot(s.localNext, kCommandWindow)] = PackCommand(localCommand);
  ++s.localNext;
  StepFrame(s, events);
  RecordConfirmed(s);
  return true;
}

int32_t AddRemoteCommand(RollbackSession& s, uint32_t f, uint8_t bits) {
  if ((bits & ~kCommandBitsMask) != 0) return -1;
  if (f < s.remoteNext) return 0;
  // Only the next one: the sender repeats every command not yet acknowledged,
  // so a gap fills itself with the next packet.
  if (f != s.remoteNext) return -1;
  // A sender cannot honestly run this far ahead; the window would overwrite
  // commands still needed.
  if (f >= s.frame + kCommandWindow / 2U) return -1;
  s.remote[Slot(f, kCommandWindow)] = bits;
  ++s.remoteNext;
  if (f < s.frame && s.used[Slot(f, kCommandWindow)] != bits) {
    if (!s.rollbackPending || f < s.rollbackFrom) s.rollbackFrom = f;
    s.rollbackPending = true;
  }
  if (!s.rollbackPending) RecordConfirmed(s);
  return 1;
}

bool ConfirmedHash(const RollbackSession& s, uint32_t f, uint64_t& hash) {
  if (f >= s.confirmedNext || s.confirmedNext - f > kHashWindow) return false;
  hash = s.confirmedHash[Slot(f, kHashWindow)];
  return true;
}
