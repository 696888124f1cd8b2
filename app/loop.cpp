#include "app/loop.h"

#include <cstdio>
#include <string>

#include "app/cpu_mode.h"
#include "app/game.h"
#include "app/online_mode.h"
#include "app/replay_mode.h"
#include "app/screen_shots.h"
#include "app/settings.h"
#include "app/title.h"
#include "app/training_mode.h"
#include "audio/bgm.h"
#include "audio/presenter.h"
#include "input/input.h"
#include "match/hud.h"
#include "match/step.h"
#include "platform/platform.h"
#include "replay/replay.h"
#include "replay/replay_files.h"

namespace {
int32_t frameMark = 0;
Options activeOptions;
ReplayRecorder recorder;
bool saveFailureReported = false;

void SaveRecording() {
  if (recorder.recording) SaveMatchReplay(FinishReplay(recorder), false);
}

void RecordBeforeStep(const GameState& state, const FrameCommands& commands) {
  if (activeOptions.recordReplays)
    BeginReplayOnStart(recorder, state, commands, inputSnapshot.padCount);
}

void RecordAfterStep(const GameState& state, const FrameCommands& commands) {
  if (AddMatchFrame(recorder, commands, state)) SaveRecording();
}
}  // namespace

// A replay that cannot be written costs the player that file only: the match
// goes on, and the reason is said once.
void SaveMatchReplay(const Replay& replay, bool tellPath) {
  std::string error, path;
  if (SaveReplay(replay, ReplayFolder(), error, &path)) {
    if (tellPath) std::fprintf(stderr, "vqd: replay written to %s\n", path.c_str());
  } else if (!saveFailureReported) {
    std::fprintf(stderr, "vqd: replay not saved: %s\n", error.c_str());
    saveFailureReported = true;
  }
}

// Two players on this machine: both commands from the local devices.
bool LocalFrame() {
  RefreshInputSnapshot(inputSnapshot);
  if (KeyDownNowOrBefore(inputSnapshot, kQuitKey)) return false;
  PlayFrame(CommandsFromSnapshot(inputSnapshot, activeBindings, bgmList.bgmCount));
  return true;
}

void PlayFrame(const FrameCommands& commands) {
  const bool matchFrame = game.inMatch == 1;
  RecordBeforeStep(game, commands);
  FrameEvents events{};
  StepGame(game, commands, events);
  RecordAfterStep(game, commands);
  PresentEvents(events);
  DrawGameFrame(game, matchFrame);
  SaveShotIfAsked(game.frameCounter);
  FlipScreen();
}

void DrawGameFrame(const GameState& state, bool matchFrame) {
  if (!matchFrame) {
    // The step has counted this pass; the title blinks by the passes before it.
    DrawTitle(state.frameCounter - 1U);
    return;
  }
  FillBox(0, 0, 640, 480, kWhite, 1);
  DrawMatch(state);
}

// Sleeps instead of spinning: the pacing stays to the millisecond while the
// wait costs next to no processor time.
void PaceFrame() {
  WaitMillis(1);
  WaitUntilMillisSince(frameMark, kPassMillis);
  frameMark = GetMillis();
}

bool RunFrame() {
  switch (activeOptions.mode) {
    case Mode::Local: return LocalFrame();
    case Mode::Cpu: return CpuFrame();
    case Mode::Training: return TrainingFrame();
    case Mode::Host:
    case Mode::Join: return OnlineFrame(activeOptions);
    case Mode::Replay: return ReplayFrame();
    case Mode::VerifyReplay: return false;
  }
  return false;
}

bool RunPass() {
  if (!RunFrame()) return false;
  PaceFrame();
  return ProcessMessages() != -1;
}

void MainLoop(const Options& options) {
  activeOptions = options;
  StartCpuMode(options.cpuLevel);
  StartTrainingMode(CpuSeedOf(game));
  recorder = ReplayRecorder{};
  frameMark = GetMillis();
  if (ProcessMessages() != -1)
    while (RunPass()) {
    }
  if (activeOptions.mode == Mode::Host || activeOptions.mode == Mode::Join) LeaveOnline();
  // Escape or the window closing ends a match being recorded.
  SaveRecording();
}
