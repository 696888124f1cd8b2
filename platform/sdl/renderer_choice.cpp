// Which renderer draws the game. Without a graphics device, OpenGL can only be
// Mesa's software rasterizer, which costs more per frame than SDL's own
// software renderer and maps some 55 MB of LLVM. Asking OpenGL what it is
// would load it, so the choice looks only for the device nodes that any
// accelerated driver needs (Mesa's DRI nodes, NVIDIA's own).
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_kit.h"

namespace {
bool HasDriNode(const std::string& dri) {
  DIR* dir = opendir(dri.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* e = readdir(dir))
    if (std::strncmp(e->d_name, "card", 4) == 0 || std::strncmp(e->d_name, "renderD", 7) == 0)
      found = true;
  closedir(dir);
  return found;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}
}  // namespace

bool PreferSoftwareRenderer(const char* devRoot, const char* libglAlwaysSoftware) {
  if (libglAlwaysSoftware && *libglAlwaysSoftware && std::strcmp(libglAlwaysSoftware, "0") != 0)
    return true;
  const std::string dev = devRoot;
  return !HasDriNode(dev + "/dri") && !Exists(dev + "/nvidiactl");
}

void ChooseRenderer(const char* devRoot) {
  // Hints of normal priority: a player's own SDL_RENDER_DRIVER still wins.
  if (PreferSoftwareRenderer(devRoot, std::getenv("LIBGL_ALWAYS_SOFTWARE")))
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Otherwise SDL would back the software renderer's window with OpenGL.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}
