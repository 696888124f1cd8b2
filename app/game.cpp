#include "app/game.h"

#include "app/fonts.h"
#include "app/loop.h"
#include "audio/bgm.h"
#include "audio/sound_bank.h"
#include "common/game_state.h"
#include "common/random.h"
#include "fighter/sprites.h"
#include "match/match.h"
#include "match/stage.h"
#include "platform/platform.h"

void StartUp() {
  game.frameCounter = 0;
  game.inMatch = 0;
  LoadFighterSprites();
  LoadStageLayers();
  // Draws from the generator before it is seeded, so it seeds itself with 5489.
  ResetMatch();
  if (RegisterFontFile(kFontPath) <= 0) ShowMessageBox("フォント読込失敗", "");
  fontMedium = CreateFontToHandle(kFontFace, 20, 1, 1, -1, 1, 0, -1);
  fontLarge = CreateFontToHandle(kFontFace, 40, 1, 1, -1, 2, 0, -1);
  ScanBgm();
  LoadSoundEffects();
  SeedMt19937(game.random, GetUnixTime());
  game.input.padCount = GetPadCount();
}

void ShutDown() {
  FreeStageLayers();
  FreeFighterSprites();
  FreeBgm();
  if (UnregisterFontFile(kFontPath) == 0) ShowMessageBox("remove failure", "");
}

void RunGame() {
  StartUp();
  MainLoop();
  ShutDown();
}
