// PLACEHOLDER until the input operations land.
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

void StartInput() {}
void StopInput() {}
int GetPadCount() { return 0; }
int32_t GetPadState(int) { return 0; }
int GetPadAnalog(int* x, int* y, int) {
  *x = 0;
  *y = 0;
  return 0;
}
int GetKeyStateAll(int8_t* keys) {
  for (int i = 0; i < 256; ++i) keys[i] = 0;
  return 0;
}
