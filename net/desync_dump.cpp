#include "net/desync_dump.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {
// $XDG_DATA_HOME/vornak-quelmir-dumro, else ~/.local/share/vornak-quelmir-dumro.
std::string DataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    base = std::string(home) + "/.local";
    mkdir(base.c_str(), 0755);
    base += "/share";
  }
  mkdir(base.c_str(), 0755);
  base += "/vornak-quelmir-dumro";
  mkdir(base.c_str(), 0755);
  return base;
}
}  // namespace

bool WriteDesyncDump(const OnlineSession& s, char* path, size_t pathSize) {
  const std::string folder = DataFolder();
  if (folder.empty()) return false;
  char name[96];
  std::snprintf(name, sizeof name, "/desync-%lld-%s.dump",
                static_cast<long long>(std::time(nullptr)), s.isHost ? "white" : "black");
  const std::string file = folder + name;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return false;
  const RollbackSession& r = s.rollback;
  uint64_t mine = 0;
  const bool known = ConfirmedHash(r, s.desyncFrame, mine);
  std::fprintf(f,
               "side %s\nseed %u\ntracks %d\ninput delay %d\nframe %u\nconfirmed below %u\n"
               "desync at frame %u, this side's hash %016" PRIx64 "%s\n"
               "present hash %016" PRIx64 "\nstate bytes %zu follow\n",
               s.isHost ? "white" : "black", s.seed, s.trackCount, s.inputDelay, r.frame,
               r.confirmedNext, s.desyncFrame, mine, known ? "" : " (forgotten)",
               HashGameState(r.state), sizeof r.state);
  const bool ok = std::fwrite(&r.state, sizeof r.state, 1, f) == 1;
  const bool closed = std::fclose(f) == 0;
  std::snprintf(path, pathSize, "%s", file.c_str());
  return ok && closed;
}
