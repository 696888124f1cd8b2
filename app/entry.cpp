#include "app/entry.h"

#include "app/game.h"
#include "app/replay_mode.h"
#include "platform/platform.h"

int StartKit() {
  SetLogFileOutput(0);
  SetScreenMode(640, 480, 32, 60);
  SetWindowTitle("VornakQuelmirDumro");
  if (KitInit() == -1) return -1;
  SetRunInBackground(1);
  SelectDrawTarget(-2);
  return 0;
}

namespace {
// Only a choice away from the default reaches the platform, so a plain start
// configures the kit exactly as it always has.
void ChooseDisplay(const Options& options) {
  if (options.windowScale != 0) SetWindowedScale(options.windowScale);
  if (options.scaleMode != ScaleMode::Fit) SetScaleMode(static_cast<int>(options.scaleMode));
}
}  // namespace

int RunEntryPoint(const Options& options) {
  // Checking needs no window; watching a file that cannot be read opens none.
  if (options.mode == Mode::VerifyReplay) return VerifyReplayFiles(options.replayFiles);
  if (options.mode == Mode::Replay && !LoadReplayToWatch(options.replayFiles.at(0))) return 1;
  ChooseDisplay(options);
  if (StartKit() == -1) return -1;
  RunGame(options);
  KitEnd();
  return 0;
}
