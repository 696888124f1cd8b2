/*
 * Writes one desync report to the user data folder. The report is a text header with the side,
 * seed, track count, input delay, frame counters, the hash this side kept for the desync frame and
 * the hash of its present state. The raw bytes of the rollback session's current state follow the
 * header.
 */
#include "net/desync_dump.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "common/user_folders.h"

bool WriteDesyncDump(const OnlineSession& s, char* path, size_t pathSize) {
  const std::string folder = UserDataFolder();
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  char name[96];
  // The name holds the wall-clock seconds and this side's colour, so dumps from different seconds
  // or different sides get different names.
  std::snprintf(name, sizeof name, "/desync-%lld-%s.dump",
                static_cast<long long>(std::time(nullptr)), s.isHost ? "white" : "black");
  const std::string file = folder + name;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return false;
  const RollbackSession& r = s.rollback;
  uint64_t mine = 0;
  // If the desync frame's hash is no longer kept, mine stays 0 and the header marks it as
  // forgotten.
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
  // The path is copied out even when the write or close failed, so the caller can still name the
  // file it tried.
  std::snprintf(path, pathSize, "%s", file.c_str());
  return ok && closed;
}
