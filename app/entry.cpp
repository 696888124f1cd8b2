#include "app/entry.h"

#include "platform/platform.h"

// PLACEHOLDER: the game itself lands with the main loop.
int RunEntryPoint() {
  SetLogFileOutput(0);
  SetScreenMode(640, 480, 32, 60);
  SetWindowTitle("VornakQuelmirDumro");
  if (KitInit() == -1) return -1;
  SetRunInBackground(1);
  SelectDrawTarget(-2);
  KitEnd();
  return 0;
}
