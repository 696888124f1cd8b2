/*
 * Keeps replays as files in a per-user folder. SaveReplay makes the folder, names the file from
 * the local time through NewReplayPath, has WriteReplayFile write a .part file and rename it, then
 * has PruneReplays delete the oldest files beyond kReplaysKept. ReadReplayFile refuses files over
 * 64 MiB, reads the whole file and leaves checking to DecodeReplay.
 */
#include "replay/replay_files.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "common/user_folders.h"

namespace fs = std::filesystem;

namespace {
// Only names with this ending are counted and pruned.
constexpr const char* kSuffix = ".vqdreplay";
// Larger than any replay the recorder can make; a bigger file is not read.
constexpr uintmax_t kMaxFileBytes = 64U << 20;
}  // namespace

std::string ReplayFolder() {
  const std::string data = UserDataFolder();
  // An empty result passes through, so SaveReplay can report that there is no folder.
  return data.empty() ? data : data + "/replays";
}

std::string NewReplayPath(const std::string& folder, int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  // The stamp is always 19 characters, which PruneReplays uses to split off a -N suffix.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  // Two matches ending within one second get -2, -3, ...
  std::string path = folder + "/" + stamp + kSuffix;
  std::error_code ec;
  // With the error_code form, a failed check counts as absent and ends the loop.
  for (int n = 2; fs::exists(path, ec); ++n)
    path = folder + "/" + stamp + "-" + std::to_string(n) + kSuffix;
  return path;
}

bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  // Written aside and renamed, so a full disk never leaves half a file.
  const std::string partial = path + ".part";
  std::FILE* f = std::fopen(partial.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot write " + partial;
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a failed write, and a failed close, which can report an
  // unflushed write, also counts as failure.
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    fs::remove(partial, ec);
    error = "cannot write " + partial;
    return false;
  }
  fs::rename(partial, path, ec);
  if (ec) {
    fs::remove(partial, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void PruneReplays(const std::string& folder, int keep) {
  std::vector<std::string> names;
  std::error_code ec;
  // A listing error stops the scan, and pruning then works on the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > std::char_traits<char>::length(kSuffix) && name.ends_with(kSuffix))
      names.push_back(name);
  }
  if (names.size() <= static_cast<size_t>(keep)) return;
  // Names are dates, so name order is age order; -N comes after the plain name.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Within one second the plain name is shortest, and -9 sorts before -10 by length.
    const std::string ka = a.substr(0, 19), kb = b.substr(0, 19);
    if (ka != kb) return ka < kb;
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  });
  // With 103 files and keep 100, the three oldest are removed; removal errors are ignored.
  for (size_t i = 0; i + static_cast<size_t>(keep) < names.size(); ++i)
    fs::remove(fs::path(folder) / names[i], ec);
}

bool SaveReplay(const Replay& replay, const std::string& folder, std::string& error,
                std::string* savedPath) {
  if (folder.empty()) {
    error = "no folder for replays (neither XDG_DATA_HOME nor HOME is set)";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder;
    return false;
  }
  const std::string path = NewReplayPath(folder, static_cast<int64_t>(std::time(nullptr)));
  if (!WriteReplayFile(replay, path, error)) return false;
  if (savedPath != nullptr) *savedPath = path;
  // Pruning comes after the write, so the new file counts toward the kept number.
  PruneReplays(folder, kReplaysKept);
  return true;
}

bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error) {
  std::error_code ec;
  // The size is read first, so an oversized file is refused before its buffer is allocated.
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path;
    return false;
  }
  if (size > kMaxFileBytes) {
    error = "not a replay file (too large)";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got != bytes.size()) {
    error = "cannot read " + path;
    return false;
  }
  return DecodeReplay(bytes.data(), bytes.size(), replay, error);
}
