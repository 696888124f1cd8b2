#include "app/title.h"

#include "app/fonts.h"
#include "audio/bgm.h"
#include "common/game_state.h"
#include "common/random.h"
#include "input/input.h"
#include "match/match.h"
#include "platform/platform.h"

void TitleFrame() {
  if (StartPressed()) {
    game.inMatch = 1;
    // The stage is the first draw, the music the second.
    ResetMatch();
    if (bgmList.bgmCount >= 1) PlayBgm(RandomIndex(bgmList.bgmCount));
  }
  FillBox(0, 0, 640, 480, kWhite, 1);
  // Hidden for 30 passes, shown for 60.
  if ((game.frameCounter / 30U) % 3U != 0U) {
    DrawFormattedText(150, 150, kLightRed, fontLarge, "VORNAK");
    DrawFormattedText(150, 200, kLightRed, fontLarge, "QUELMIR");
    DrawFormattedText(150, 250, kLightRed, fontLarge, "DUMRO");
  }
  DrawFormattedText(400, 450, kWhite, fontMedium, "Version1.00");
}
