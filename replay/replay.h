#pragma once
// Replays: a match is the state it starts from plus both players' commands on
// every frame. Any mode that steps the game records one the same way:
//
//   ReplayRecorder recorder;
//   BeginReplay(recorder, ReplayHeaderFor(stateBeforeTheStartFrame, trackCount, padCount));
//   AddFrame(recorder, commands, stateAfterTheStep);   // every frame, the first included
//   const Replay replay = FinishReplay(recorder);
//   SaveReplay(replay, ReplayFolder(), error);         // or EncodeReplay for bytes
//
// The file layout is described in docs/replay-format.md.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "input/commands.h"

inline constexpr uint16_t kReplayFormatVersion = 1;
// A state hash is kept after every this many frames.
inline constexpr uint32_t kReplayHashInterval = 60;
// Far beyond the longest match (five rounds with their clocks); a file that
// claims more is refused before anything is allocated for it.
inline constexpr uint32_t kReplayMaxFrames = 1U << 20;
inline constexpr int32_t kReplayMaxTrackCount = 1000;
inline constexpr int32_t kReplayMaxPadCount = 16;

// What a replay starts from, besides the commands.
struct ReplayHeader {
  char gameVersion[8];  // the version that recorded it, NUL-padded
  uint64_t rulesHash;   // RulesHash() of the build that recorded it
  Mt19937 random;       // the generator before the first frame
  uint32_t frameCounter;
  int32_t trackCount;  // music tracks the start's music draw chose from
  int32_t padCount;    // joypads connected: the control scheme
};

struct Replay {
  ReplayHeader header;
  std::vector<uint8_t> commands;  // two bytes a frame: White's and Black's PackCommand
  std::vector<uint64_t> hashes;   // HashGameState after frames 60, 120, ...
  uint64_t finalHash;             // HashGameState after the last frame
};

inline uint32_t ReplayFrameCount(const Replay& replay) {
  return static_cast<uint32_t>(replay.commands.size() / 2);
}

// A hash of how this build plays: the state after a fixed scripted session of
// the rules. Any change to the rules' tables or code changes it.
uint64_t RulesHash();

ReplayHeader ReplayHeaderFor(const GameState& start, int32_t trackCount, int32_t padCount);
// The state the header describes: the title, about to take the start press.
GameState ReplayStartState(const ReplayHeader& header);
// The commands of frame `frame` (0-based), as the step takes them.
FrameCommands ReplayCommands(const Replay& replay, uint32_t frame);

// --- Recording ---------------------------------------------------------------
struct ReplayRecorder {
  bool recording;
  Replay replay;
};

void BeginReplay(ReplayRecorder& recorder, const ReplayHeader& header);
// One stepped frame: its commands and the state the step left.
void AddFrame(ReplayRecorder& recorder, const FrameCommands& commands, const GameState& after);
// Ends the recording and hands over what it holds.
Replay FinishReplay(ReplayRecorder& recorder);

// A session that keeps every match calls these around each step: the start
// press on the title begins a replay, and the return to the title ends it.
void BeginReplayOnStart(ReplayRecorder& recorder, const GameState& before,
                        const FrameCommands& commands, int32_t padCount);
// True when this frame took the game back to the title: FinishReplay hands
// the match over.
bool AddMatchFrame(ReplayRecorder& recorder, const FrameCommands& commands,
                   const GameState& after);

// --- Bytes -------------------------------------------------------------------
std::vector<uint8_t> EncodeReplay(const Replay& replay);
// Checks every field; false with a one-line reason in `error` when the bytes
// are not a whole, undamaged replay this build can read.
bool DecodeReplay(const uint8_t* data, size_t size, Replay& replay, std::string& error);
// False with a reason when the replay was recorded by a build with other rules.
bool ReplayPlaysHere(const Replay& replay, std::string& error);
