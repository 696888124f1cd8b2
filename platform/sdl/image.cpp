// PLACEHOLDER until the image operations land: every load fails.
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

bool StartImages() { return true; }
void StopImages() {}
void DestroyImageObject(void*) {}
KitHandle LoadImageFile(const char*, int) { return kNoHandle; }
int DrawImage(int, int, KitHandle, int) { return -1; }
int DrawImageMirrored(int, int, KitHandle, int) { return -1; }
int SetDrawBrightness(int r, int g, int b) {
  auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  kit.brightness[0] = clamp(r);
  kit.brightness[1] = clamp(g);
  kit.brightness[2] = clamp(b);
  return 0;
}
int SetBlendMode(int mode, int parameter) {
  kit.blendMode = mode;
  kit.blendParameter = parameter < 0 ? 0 : parameter > 255 ? 255 : parameter;
  return 0;
}
