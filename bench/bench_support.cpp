#include "bench/bench_support.h"

#include <unistd.h>

#include <cstdio>

#include "app/entry.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

bool StartPlatform() {
  if (StartKit() != 0) return false;
  // The dummy display is 1024x768; measure at 640x480, as on a display of that
  // size, so presenting is a plain copy and not a stretch.
  SDL_SetWindowFullscreen(kit.window, 0);
  SDL_SetWindowSize(kit.window, 640, 480);
  return true;
}

void StopPlatform() { KitEnd(); }

size_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0;
  unsigned long resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}
