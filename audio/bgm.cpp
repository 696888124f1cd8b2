/*
 * Finds the music files in sound/bgm/, loads up to kMaxBgm of them into bgmList, and plays, stops
 * or frees them by index. ScanBgm resets the list, then fills it with the sorted .mp3 names
 * followed by the sorted .ogg names. A music event's index is a position in that order. PlayBgm
 * ignores any index outside the loaded count, and FreeBgm returns the list to its absent state.
 */
#include "audio/bgm.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace {
constexpr char kBgmFolder[] = "sound/bgm/";
// The longest path the game opens, in characters, without the terminator.
constexpr size_t kMaxPathLength = 259;
constexpr int kBgmVolume = 12;

// Absent means not scanned: no entries in use, and every handle set to kNoHandle.
constexpr BgmList AbsentBgmList() {
  BgmList list{};
  list.present = false;
  for (KitHandle& h : list.entries) h = kNoHandle;
  list.bgmCount = 0;
  return list;
}

// Only ASCII letters are folded, so "TRACK.MP3" matches ".mp3".
bool EndsWithNoCase(const std::string& name, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (name.size() < n) return false;
  return std::equal(name.end() - static_cast<std::ptrdiff_t>(n), name.end(), suffix,
                    [](char a, char b) {
                      const auto lower = [](char c) {
                        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                      };
                      return lower(a) == lower(b);
                    });
}

// Names of the regular files directly in the folder whose extension matches,
// sorted so that the order does not depend on the file system.
std::vector<std::string> ListBgmNames(const char* extension) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(kBgmFolder, ec);
  // If opening or advancing the folder fails, listing stops with what was found so far; a missing
  // folder gives no names.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    // Entries whose type cannot be read are skipped, along with anything that is not a regular
    // file.
    if (!it->is_regular_file(typeError) || typeError) continue;
    std::string name = it->path().filename().string();
    if (EndsWithNoCase(name, extension)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void LoadBgm(const std::string& name) {
  const size_t folderLength = sizeof kBgmFolder - 1;
  // A name too long for the game's paths is left out rather than cut short.
  if (name.size() > kMaxPathLength - folderLength) return;
  char path[kMaxPathLength + 1];
  std::memcpy(path, kBgmFolder, folderLength);
  std::memcpy(path + folderLength, name.c_str(), name.size() + 1);
  // The handle is stored and counted whatever LoadSoundFile returns; FreeBgm skips entries equal
  // to kNoHandle.
  const KitHandle handle = LoadSoundFile(path, 3, kNoHandle);
  bgmList.entries[bgmList.bgmCount] = handle;
  SetSoundVolume(kBgmVolume, handle);
  ++bgmList.bgmCount;
}
}  // namespace

BgmList bgmList = AbsentBgmList();

void ScanBgm() {
  // present becomes true even when no file is found.
  bgmList = AbsentBgmList();
  bgmList.present = true;
  SetSoundLoadMode(3);
  for (const char* extension : {".mp3", ".ogg"})
    for (const std::string& name : ListBgmNames(extension)) {
      // Stops at kMaxBgm, so .ogg files are left out when .mp3 files already fill the list.
      if (bgmList.bgmCount >= kMaxBgm) return;
      LoadBgm(name);
    }
}

void PlayBgm(int32_t index) {
  if (index < 0 || index >= bgmList.bgmCount) return;
  PlaySoundHandle(bgmList.entries[index], 3, 1);
}

void StopAllBgm() {
  for (int32_t i = 0; i < bgmList.bgmCount; ++i) StopSoundHandle(bgmList.entries[i]);
}

void FreeBgm() {
  for (int32_t i = 0; i < bgmList.bgmCount; ++i)
    if (bgmList.entries[i] != kNoHandle) DeleteImage(bgmList.entries[i], 0);
  bgmList = AbsentBgmList();
}
