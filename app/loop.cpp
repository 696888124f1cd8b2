#include "app/loop.h"

#include "app/title.h"
#include "audio/bgm.h"
#include "common/game_state.h"
#include "input/input.h"
#include "match/hud.h"
#include "match/match.h"
#include "platform/platform.h"

namespace {
int32_t frameMark = 0;

void MatchFrame() {
  if (KeyPressedNow(Dik::R)) {
    game.inMatch = 0;
    StopAllBgm();
  }
  UpdateMatch();
  FillBox(0, 0, 640, 480, kWhite, 1);
  DrawMatch();
}
}  // namespace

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
  RefreshInputSnapshot();
  if (KeyDownNowOrBefore(Dik::Escape)) return false;
  // The branch is chosen once: a pass that starts or ends a match is still
  // drawn as the screen it began on.
  if (game.inMatch == 1)
    MatchFrame();
  else
    TitleFrame();
  FlipScreen();
  ++game.frameCounter;
  return true;
}

bool RunPass() {
  if (!RunFrame()) return false;
  PaceFrame();
  return ProcessMessages() != -1;
}

void MainLoop() {
  frameMark = GetMillis();
  if (ProcessMessages() == -1) return;
  while (RunPass()) {
  }
}
