/*
 * Plays White on this machine against the computer as Black. Each pass reads the devices, blanks
 * Black's commands, substitutes the computer's only while a match runs, and hands the frame to
 * PlayFrame. The single CpuMode here is replaced by StartCpuMode. Its playing flag drops outside a
 * match, so the next match's first frame rebuilds the computer from the state.
 */
#include "app/cpu_mode.h"

#include "app/game.h"
#include "app/loop.h"
#include "app/settings.h"
#include "audio/bgm.h"
#include "input/input.h"
#include "platform/platform.h"

namespace {
// Holds kCpuDefaultLevel until MainLoop calls StartCpuMode with the chosen level.
CpuMode activeMode = NewCpuMode(kCpuDefaultLevel);
}  // namespace

CpuMode NewCpuMode(int32_t level) { return CpuMode{level, false, NewCpu(level, 2, 0)}; }

FrameCommands CpuModeCommands(CpuMode& mode, const GameState& now, const InputSnapshot& in,
                              int32_t trackCount) {
  // Black's controls on this machine do nothing: the computer plays Black.
  FrameCommands c = CommandsFromSnapshot(in, activeBindings, trackCount);
  c.black = PlayerCommand{};
  if (now.inMatch != 1) {
    mode.playing = false;
    return c;
  }
  if (!mode.playing) {
    mode.cpu = NewCpu(mode.level, 2, CpuSeedOf(now));
    mode.playing = true;
  }
  c.black = CpuCommand(mode.cpu, now);
  return c;
}

void StartCpuMode(int32_t level) { activeMode = NewCpuMode(level); }

bool CpuFrame() {
  RefreshInputSnapshot(inputSnapshot);
  if (KeyDownNowOrBefore(inputSnapshot, kQuitKey)) return false;
  PlayFrame(CpuModeCommands(activeMode, game, inputSnapshot, bgmList.bgmCount));
  return true;
}
