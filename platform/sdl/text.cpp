// PLACEHOLDER until the text operations land: no font is ever created.
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

bool StartText() { return true; }
void StopText() {}
void DestroyFontObject(void*) {}
int RegisterFontFile(const char*) { return 0; }
int UnregisterFontFile(const char*) { return 0; }
KitHandle CreateFontToHandle(const char*, int, int, int, int, int, int, KitHandle) {
  return kNoHandle;
}
int DrawTextWithFont(int, int, const char*, Colour, KitHandle, Colour, int) { return -1; }
