// Opening the game's files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/sdl_kit.h"

// A named pipe under an asset's name would block a plain open until some
// other program writes to it, and the game with it; a folder or a device is
// no data either. So the file is opened without waiting and kept only if it
// is a regular file.
SDL_RWops* OpenGameFile(const char* path) {
  if (!path) return nullptr;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info{};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
  if (!rw) std::fclose(file);
  return rw;
}
