#include "app/entry.h"

#include "app/game.h"
#include "platform/platform.h"

int RunEntryPoint() {
  SetLogFileOutput(0);
  SetScreenMode(640, 480, 32, 60);
  SetWindowTitle("VornakQuelmirDumro");
  if (KitInit() == -1) return -1;
  SetRunInBackground(1);
  SelectDrawTarget(-2);
  RunGame();
  KitEnd();
  return 0;
}
