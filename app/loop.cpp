#include "app/loop.h"

#include "app/cpu_mode.h"
#include "app/game.h"
#include "app/settings.h"
#include "app/online_mode.h"
#include "app/title.h"
#include "app/training_mode.h"
#include "audio/bgm.h"
#include "audio/presenter.h"
#include "input/input.h"
#include "match/hud.h"
#include "match/step.h"
#include "platform/platform.h"

namespace {
int32_t frameMark = 0;
Options activeOptions;
}  // namespace

// Two players on this machine: both commands from the local devices.
bool LocalFrame() {
  RefreshInputSnapshot(inputSnapshot);
  if (KeyDownNowOrBefore(inputSnapshot, kQuitKey)) return false;
  const FrameCommands commands =
      CommandsFromSnapshot(inputSnapshot, activeBindings, bgmList.bgmCount);
  const bool matchFrame = game.inMatch == 1;
  FrameEvents events{};
  StepGame(game, commands, events);
  PresentEvents(events);
  DrawGameFrame(game, matchFrame);
  FlipScreen();
  return true;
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

int32_t MillisBetween(int32_t mark, int32_t now) {
  return static_cast<int32_t>((static_cast<uint32_t>(now) - static_cast<uint32_t>(mark)) &
                              0x7fffffffU);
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
  frameMark = GetMillis();
  if (ProcessMessages() == -1) return;
  while (RunPass()) {
  }
  if (activeOptions.mode != Mode::Local) LeaveOnline();
}
