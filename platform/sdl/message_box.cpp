#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

// Modal until dismissed. Where no box can be shown (a headless run) it
// returns at once; the text still goes to stderr so it is not lost.
void ShowMessageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s\n", text);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr);
}
