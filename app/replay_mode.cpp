/*
 * Watches one recorded match in the window, and separately checks recorded matches without one.
 * LoadReplayToWatch resets the single Watching and starts its playback. Each ReplayFrame then
 * reads the keys and advances speed frames, or one frame per Period press while paused. It then
 * draws the playback's state with an overlay of time, speed and status. heardUpTo keeps sounds
 * from playing twice after a seek back. VerifyReplayFiles reads and verifies each file on its own
 * and prints one line per file.
 */
#include "app/replay_mode.h"

#include <chrono>
#include <cstdio>

#include "app/game.h"
#include "app/loop.h"
#include "app/screen_shots.h"
#include "audio/presenter.h"
#include "common/fonts.h"
#include "input/input.h"
#include "platform/platform.h"
#include "replay/playback.h"
#include "replay/replay_files.h"

namespace {
constexpr uint32_t kFramesPerSecond = 60;
// 5 seconds at 60 frames a second: 300 frames per Left or Right press.
constexpr uint32_t kSeekFrames = 5 * kFramesPerSecond;

struct Watching {
  Replay replay;
  Playback playback;
  int32_t speed;
  bool paused;
  uint32_t heardUpTo;  // frames whose sounds have played
};
Watching watching;

// Frames shown the first time are heard; frames played again are silent.
void Advance(int32_t frames) {
  Playback& p = watching.playback;
  // Stops at the end of the recording, so at speed 4 the last pass may advance fewer frames.
  for (int32_t i = 0; i < frames && !PlaybackDone(p); ++i) {
    FrameEvents events{};
    StepPlayback(p, events);
    // Sounds play only for frames past heardUpTo; for example, after seeking back from frame 600
    // to 300, frames 301 to 600 are silent and frame 601 is heard.
    if (p.frame > watching.heardUpTo) {
      PresentEvents(events);
      watching.heardUpTo = p.frame;
    }
  }
}

void Seek(int64_t target) {
  Playback& p = watching.playback;
  // A target before the start becomes frame 0; for example, Left at frame 120 asks for -180 and
  // seeks to 0.
  SeekPlayback(p, target < 0 ? 0U : static_cast<uint32_t>(target));
  // A seek forward counts the skipped frames as heard, so their sounds never play.
  if (p.frame > watching.heardUpTo) watching.heardUpTo = p.frame;
}

void ReadKeys() {
  const InputSnapshot& in = inputSnapshot;
  if (KeyPressedNow(in, Dik::Space)) watching.paused = !watching.paused;
  if (KeyPressedNow(in, Dik::One)) watching.speed = 1;
  if (KeyPressedNow(in, Dik::Two)) watching.speed = 2;
  if (KeyPressedNow(in, Dik::Four)) watching.speed = 4;
  // Signed and 64-bit so that subtracting 300 may go below zero. Both seeks start from the frame
  // before either ran.
  const int64_t now = watching.playback.frame;
  if (KeyPressedNow(in, Dik::Right)) Seek(now + kSeekFrames);
  if (KeyPressedNow(in, Dik::Left)) Seek(now - kSeekFrames);
}

void DrawOverlay() {
  const Playback& p = watching.playback;
  // Shown as minutes, seconds and hundredths; for example, frame 3690 is 61 s plus 30 frames,
  // shown as 01:01.50.
  const uint32_t seconds = p.frame / kFramesPerSecond;
  const char* state = PlaybackDone(p) ? "  END" : (watching.paused ? "  PAUSED" : "");
  DrawFormattedText(8, 454, kWhite, fontMedium, "%02u:%02u.%02u  x%d  REPLAY%s", seconds / 60,
                    seconds % 60, (p.frame % kFramesPerSecond) * 100 / kFramesPerSecond,
                    watching.speed, state);
}
}  // namespace

bool LoadReplayToWatch(const std::string& path) {
  // Reset first, so each load starts unpaused at the first frame with nothing heard.
  watching = Watching{};
  std::string error;
  // A file that reads but that ReplayPlaysHere refuses is reported the same way, with its error.
  if (!ReadReplayFile(path, watching.replay, error) || !ReplayPlaysHere(watching.replay, error)) {
    std::fprintf(stderr, "vqd: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  StartPlayback(watching.playback, watching.replay);
  watching.speed = 1;
  return true;
}

bool ReplayFrame() {
  RefreshInputSnapshot(inputSnapshot);
  if (KeyDownNowOrBefore(inputSnapshot, kQuitKey)) return false;
  ReadKeys();
  if (!watching.paused)
    Advance(watching.speed);
  else if (KeyPressedNow(inputSnapshot, Dik::Period))
    Advance(1);
  const Playback& p = watching.playback;
  // Drawn from the playback's own state, not from the global game.
  DrawGameFrame(p.state, p.lastWasMatch);
  SaveShotIfAsked(p.state.frameCounter);
  DrawOverlay();
  FlipScreen();
  return true;
}

int VerifyReplayFiles(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    Replay replay;
    std::string error;
    if (!ReadReplayFile(path, replay, error) || !ReplayPlaysHere(replay, error)) {
      // A refused file sets status 1, but the remaining files are still checked.
      std::printf("%s: refused: %s\n", path.c_str(), error.c_str());
      status = 1;
      continue;
    }
    // Times only the headless run; reading the file is not counted.
    const auto start = std::chrono::steady_clock::now();
    const VerifyResult result = VerifyReplay(replay);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (result.matches)
      std::printf("%s: %u frames, match, %.2f ms\n", path.c_str(), result.frames, took.count());
    else
      std::printf("%s: %u frames, MISMATCH at frame %u, %.2f ms\n", path.c_str(),
                  ReplayFrameCount(replay), result.badFrame, took.count());
    if (!result.matches) status = 1;
  }
  // Flushed so every line is written before the status is returned.
  std::fflush(stdout);
  return status;
}
