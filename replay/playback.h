#pragma once
// Playing a replay back: stepping it frame by frame, checking its stored
// hashes, and seeking through kept copies of earlier states.
#include <cstdint>
#include <vector>

#include "common/events.h"
#include "common/game_state.h"
#include "replay/replay.h"

// A copy of the state before every this many frames is kept for seeking back.
inline constexpr uint32_t kKeyframeInterval = 300;

struct Playback {
  const Replay* replay;
  GameState state;
  uint32_t frame;                    // frames stepped so far
  bool diverged;                     // a stored hash did not match
  uint32_t badFrame;                 // the first frame whose hash did not match
  bool lastWasMatch;                 // the last stepped frame began as a match frame
  std::vector<GameState> keyframes;  // keyframes[k]: the state before frame k * interval
};

void StartPlayback(Playback& playback, const Replay& replay);
bool PlaybackDone(const Playback& playback);
// Steps one frame, checking the hash stored after it; false once done.
bool StepPlayback(Playback& playback, FrameEvents& events);
// Moves to just before frame `target` (clamped to the replay), silently: back
// from the nearest kept copy, forward by stepping.
void SeekPlayback(Playback& playback, uint32_t target);

struct VerifyResult {
  uint32_t frames;  // frames played
  bool matches;
  uint32_t badFrame;  // the first frame whose stored hash differs, when not
};
// Plays the whole replay headless and compares every stored hash.
VerifyResult VerifyReplay(const Replay& replay);
