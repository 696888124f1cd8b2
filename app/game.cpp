#include "app/game.h"

#include "app/loop.h"
#include "audio/bgm.h"
#include "audio/sound_bank.h"
#include "common/fonts.h"
#include "common/random.h"
#include "fighter/sprites.h"
#include "match/match.h"
#include "match/stage.h"
#include "platform/platform.h"

GameState game;
InputSnapshot inputSnapshot;

void StartUp() {
  // All zero, as at the program's start: tests and tools start it again and
  // again in one process. frameCounter and inMatch start at 0.
  game = GameState{};
  inputSnapshot = InputSnapshot{};
  LoadFighterSprites();
  LoadStageLayers();
  // Draws from the generator before it is seeded, so it seeds itself with 5489.
  ResetMatch(game);
  if (RegisterFontFile(kFontPath) <= 0) ShowMessageBox("フォント読込失敗", "");
  fontMedium = CreateFontToHandle(kFontFace, 20, 1, 1, -1, 1, 0, -1);
  fontLarge = CreateFontToHandle(kFontFace, 40, 1, 1, -1, 2, 0, -1);
  ScanBgm();
  LoadSoundEffects();
  SeedMt19937(game.random, GetUnixTime());
  inputSnapshot.padCount = GetPadCount();
}

void ShutDown() {
  FreeStageLayers();
  FreeFighterSprites();
  FreeBgm();
  if (UnregisterFontFile(kFontPath) == 0) ShowMessageBox("remove failure", "");
}

void RunGame(const Options& options) {
  StartUp();
  MainLoop(options);
  ShutDown();
}
