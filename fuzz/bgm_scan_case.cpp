/*
 * Turns fuzz bytes into a real "sound/bgm/" folder of files, sub-folders and links, runs the music
 * scan over it on the recording fake, and checks the logged calls against what the folder should
 * yield. The first byte picks a play index, and BuildFolder reads the rest as entry descriptions,
 * keeping only the entries it actually made. Each of two passes resets the fake, marks broken
 * files missing, scans, and parses the LoadSoundFile log into Loads. CheckScan and
 * CheckPlayStopFree then compare those loads with the made entries and bgmList. The second pass
 * must load the same paths in the same order.
 */
#include "fuzz/bgm_scan_case.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "platform/fake/fake_kit.h"

namespace {
namespace fs = std::filesystem;

constexpr char kFolder[] = "sound/bgm/";
// This is ten bytes without the NUL, and a loaded path is this prefix plus the entry name, so a
// name over 249 bytes pushes the path past kMaxPath.
constexpr size_t kFolderLength = sizeof kFolder - 1;
// The longest path the game may open, and the longest name a Linux folder holds.
constexpr size_t kMaxPath = 259;
constexpr size_t kMaxName = 255;
// More entries make a run slow without reaching new code.
constexpr size_t kMaxEntries = 300;

// Music suffixes in any case, and names that come close to one.
constexpr const char* kSuffixes[] = {
    ".mp3",  ".ogg",  ".MP3",  ".OGG",    ".Mp3",     ".oGg",     "",         ".mp",
    ".og",   "mp3",   ".mp4",  ".mp3 ",   ".ogg.txt", ".mp3.ogg", ".ogg.mp3", ".wav",
    "..mp3", ".mp33", ".m p3", ".\xd3GG", ".mp\xb3",  ".oga",     " .ogg",    ".\xc3\x93gg",
};
constexpr size_t kSuffixCount = sizeof kSuffixes / sizeof kSuffixes[0];

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Done() const { return at >= size; }
  // Past the end, Byte gives 0 without advancing, so a description that is cut short is completed
  // with zero bytes.
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

struct Entry {
  std::string name;
  BgmEntryKind kind;
};

// The music extension of a name: 1 for MP3, 2 for Ogg, 0 for neither.
int MusicKind(const std::string& name) {
  // Names under four bytes cannot end in a suffix. Only the last four bytes are lower-cased, so
  // "X.MP3" counts as MP3 and ".mp3 " with a trailing space does not.
  if (name.size() < 4) return 0;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".mp3" ? 1 : tail == ".ogg" ? 2 : 0;
}

// These are the kinds the scan should treat as loadable files: a broken file still reaches
// LoadSoundFile, and a link counts when it reaches a regular file.
bool LoadsAsFile(BgmEntryKind kind) {
  switch (kind) {
    case BgmEntryKind::File:
    case BgmEntryKind::BrokenFile:
    case BgmEntryKind::LinkToFile: return true;
    case BgmEntryKind::Folder:
    case BgmEntryKind::LinkToFolder:
    case BgmEntryKind::DanglingLink: return false;
  }
  return false;
}

std::string NameOf(const std::string& stem, int copy, int copies, size_t length,
                   const char* suffix) {
  std::string base = stem;
  for (char& c : base)
    if (c == '/' || c == '\0') c = '_';
  if (copies > 1) {
    // Copy numbers stay under 64, so two digits plus the NUL fit.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", copy);
    base += digits;
  }
  const size_t suffixLength = std::string(suffix).size();
  // Pads with 'x' or truncates the base so the whole name is exactly length bytes. For example,
  // length 230 with ".mp3" leaves a 226-byte base.
  if (length > 0) base.resize(length - suffixLength, 'x');
  if (base.size() + suffixLength > kMaxName) base.resize(kMaxName - suffixLength);
  return base + suffix;
}

bool Make(const Entry& e) {
  const fs::path path = fs::path(kFolder) / e.name;
  std::error_code ec;
  switch (e.kind) {
    case BgmEntryKind::File:
    case BgmEntryKind::BrokenFile: {
      std::ofstream out(path, std::ios::binary);
      out << "music";
      return static_cast<bool>(out);
    }
    case BgmEntryKind::Folder: return fs::create_directory(path, ec) && !ec;
    // Links leave "sound/bgm/" for "sound/", where BuildFolder made target.mp3 as a file, made
    // folder.mp3 as a folder, and left nothing.mp3 absent.
    case BgmEntryKind::LinkToFile: fs::create_symlink("../target.mp3", path, ec); return !ec;
    case BgmEntryKind::LinkToFolder: fs::create_symlink("../folder.mp3", path, ec); return !ec;
    case BgmEntryKind::DanglingLink: fs::create_symlink("../nothing.mp3", path, ec); return !ec;
  }
  return false;
}

// Reads the entry descriptions and makes them in a fresh "sound/bgm/".
std::vector<Entry> BuildFolder(Reader& in) {
  std::error_code ec;
  // Removing the previous tree first keeps entries from an earlier input out of this scan; errors
  // are absorbed by ec.
  fs::remove_all("sound", ec);
  fs::create_directories("sound/bgm", ec);
  fs::create_directories("sound/folder.mp3", ec);
  std::ofstream("sound/target.mp3") << "music";
  std::vector<Entry> made;
  std::set<std::string> names;
  while (!in.Done() && made.size() < kMaxEntries) {
    // Each description reads kind, suffix, copy count, length byte and stem size, then up to 63
    // stem bytes. Every choice is taken modulo its range, so any byte is valid.
    const auto kind = static_cast<BgmEntryKind>(in.Byte() % kBgmEntryKinds);
    const char* suffix = kSuffixes[in.Byte() % kSuffixCount];
    const int copies = 1 + in.Byte() % 64;
    const uint8_t lengthByte = in.Byte();
    // Byte 0 means no padding. Bytes 1..255 map cyclically onto 230..255: 1 gives 230, 26 gives
    // 255 and 27 gives 230 again.
    const size_t length = lengthByte == 0 ? 0 : 230 + (lengthByte - 1U) % 26U;
    std::string stem;
    for (int n = in.Byte() % 64; n > 0 && !in.Done(); --n) stem += static_cast<char>(in.Byte());
    for (int copy = 0; copy < copies && made.size() < kMaxEntries; ++copy) {
      const Entry e{NameOf(stem, copy, copies, length, suffix), kind};
      // Empty, dot and dot-dot names cannot be made, and a name already made in this run is
      // skipped rather than overwritten.
      if (e.name.empty() || e.name == "." || e.name == ".." || !names.insert(e.name).second)
        continue;
      // Only entries the filesystem accepted become part of the expectation.
      if (Make(e)) made.push_back(e);
    }
  }
  return made;
}

// A name as it can be shown in a report.
std::string Shown(const std::string& s) {
  std::string out;
  for (char byte : s) {
    const auto c = static_cast<unsigned char>(byte);
    // Non-printing bytes and the backslash itself become \xNN, so a shown name stays on one line
    // and its escapes read unambiguously.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

struct Load {
  std::string path;
  KitHandle handle;
};

// The LoadSoundFile calls logged from entry `from` on, as "LoadSoundFile(path,3,-1)=h".
bool LoadsSince(size_t from, std::vector<Load>* loads, std::string* problem) {
  const std::string head = "LoadSoundFile(";
  const std::string tail = ",3,-1)=";
  const std::vector<std::string>& log = Fake().log;
  for (size_t i = from; i < log.size(); ++i) {
    if (log[i].compare(0, head.size(), head) != 0) continue;
    // rfind takes the last ",3,-1)=", so a path that contains that text still splits at the
    // handle. A LoadSoundFile line without it means the scan loaded with other arguments.
    const size_t at = log[i].rfind(tail);
    if (at == std::string::npos || at < head.size()) {
      *problem = "load with other arguments: " + Shown(log[i]);
      return false;
    }
    loads->push_back({log[i].substr(head.size(), at - head.size()),
                      std::atoi(log[i].c_str() + at + tail.size())});
  }
  return true;
}

std::vector<std::string> CallsSince(size_t from, const std::string& name) {
  std::vector<std::string> out;
  const std::vector<std::string>& log = Fake().log;
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].compare(0, name.size() + 1, name + "(") == 0) out.push_back(log[i]);
  return out;
}

std::string CheckScan(const std::vector<Entry>& made, const std::vector<Load>& loads) {
  std::set<std::string> loadable;
  size_t mp3 = 0;
  size_t ogg = 0;
  for (const Entry& e : made) {
    // Expected loads are file-like entries whose path fits kMaxPath and whose name ends in a music
    // suffix.
    if (!LoadsAsFile(e.kind) || e.name.size() > kMaxPath - kFolderLength) continue;
    const int music = MusicKind(e.name);
    if (music == 0) continue;
    loadable.insert(e.name);
    (music == 1 ? mp3 : ogg) += 1;
  }
  // MP3 files take places first and Ogg files fill what kMaxBgm leaves. If kMaxBgm were 10, then
  // 12 MP3 and 4 Ogg would expect 10 and 0, while 6 MP3 and 4 Ogg would expect 6 and 4.
  const size_t mp3Expected = std::min<size_t>(mp3, kMaxBgm);
  const size_t oggExpected = std::min<size_t>(ogg, kMaxBgm - mp3Expected);
  if (bgmList.bgmCount < 0 || bgmList.bgmCount > kMaxBgm)
    return "bgmCount out of range: " + std::to_string(bgmList.bgmCount);
  // Every logged load, successful or not, must occupy one entry.
  if (static_cast<size_t>(bgmList.bgmCount) != loads.size())
    return "bgmCount " + std::to_string(bgmList.bgmCount) + " but " + std::to_string(loads.size()) +
           " loads";
  if (loads.size() != mp3Expected + oggExpected)
    return std::to_string(loads.size()) + " loads, expected " + std::to_string(mp3Expected) +
           " mp3 + " + std::to_string(oggExpected) + " ogg";
  std::set<std::string> seen;
  for (size_t i = 0; i < loads.size(); ++i) {
    const std::string& path = loads[i].path;
    if (path.size() > kMaxPath) return "path longer than 259: " + Shown(path);
    if (path.compare(0, kFolderLength, kFolder) != 0)
      return "path outside the folder: " + Shown(path);
    const std::string name = path.substr(kFolderLength);
    if (!loadable.count(name)) return "loaded a name that is no music file: " + Shown(name);
    if (!seen.insert(name).second) return "loaded twice: " + Shown(name);
    // The first mp3Expected loads must all be MP3 and the rest Ogg. Only this split is checked,
    // not which files win when more exist than fit.
    if (MusicKind(name) != (i < mp3Expected ? 1 : 2)) return "mp3 after ogg at " + Shown(name);
    // Each entry holds exactly the handle its load returned, and the log must show that handle
    // given volume 12.
    if (bgmList.entries[i] != loads[i].handle)
      return "entry " + std::to_string(i) + " is not its load";
    const std::string volume = "SetSoundVolume(12," + std::to_string(loads[i].handle) + ")";
    if (std::find(Fake().log.begin(), Fake().log.end(), volume) == Fake().log.end())
      return "no music volume for " + Shown(name);
  }
  // Slots beyond the count must hold kNoHandle.
  for (int i = bgmList.bgmCount; i < kMaxBgm; ++i)
    if (bgmList.entries[i] != kNoHandle) return "entry past the count holds a handle";
  return "";
}

std::string CheckPlayStopFree(int playIndex) {
  const int count = bgmList.bgmCount;
  // entries points into bgmList, so the expected calls are built from it before FreeBgm changes
  // the list.
  const KitHandle* entries = bgmList.entries;
  size_t mark = Fake().log.size();
  PlayBgm(playIndex);
  const std::vector<std::string> plays = CallsSince(mark, "PlaySoundHandle");
  // playIndex runs from -3 to 52, so indices below zero and at or past the count are tried, and
  // those must play nothing.
  const bool inRange = playIndex >= 0 && playIndex < count;
  if (plays.size() != (inRange ? 1U : 0U))
    return "PlayBgm(" + std::to_string(playIndex) + ") made " + std::to_string(plays.size()) +
           " plays of " + std::to_string(count);
  if (inRange && plays[0] != "PlaySoundHandle(" + std::to_string(entries[playIndex]) + ",3,1)")
    return "PlayBgm played " + plays[0];

  mark = Fake().log.size();
  StopAllBgm();
  const std::vector<std::string> stops = CallsSince(mark, "StopSoundHandle");
  // StopAllBgm must stop every counted entry in order, one call each.
  if (stops.size() != static_cast<size_t>(count)) return "StopAllBgm missed entries";
  for (int i = 0; i < count; ++i)
    if (stops[static_cast<size_t>(i)] != "StopSoundHandle(" + std::to_string(entries[i]) + ")")
      return "StopAllBgm out of order at " + std::to_string(i);

  std::vector<std::string> expectedDeletes;
  // FreeBgm must delete, through DeleteImage, exactly the non-empty entries, in entry order.
  for (int i = 0; i < count; ++i)
    if (entries[i] != kNoHandle)
      expectedDeletes.push_back("DeleteImage(" + std::to_string(entries[i]) + ",0)");
  mark = Fake().log.size();
  FreeBgm();
  if (CallsSince(mark, "DeleteImage") != expectedDeletes) return "FreeBgm freed other handles";
  // After freeing, the fake must hold no live handle at all, not merely none of the music's.
  if (!Fake().liveHandles.empty()) return "a music handle outlived FreeBgm";
  if (bgmList.present || bgmList.bgmCount != 0) return "FreeBgm left a list behind";
  return "";
}
}  // namespace

// Writes the bytes BuildFolder reads back: kind and suffix as given, copies minus one, the length
// shifted so 230 is 1, and the stem size before the stem. Reading takes the size modulo 64, so
// only stems shorter than 64 bytes come back whole.
std::string EncodeBgmEntry(const BgmEntryPlan& entry) {
  std::string out;
  out += static_cast<char>(entry.kind);
  out += static_cast<char>(entry.suffix);
  out += static_cast<char>(entry.copies - 1);
  out += static_cast<char>(entry.length == 0 ? 0 : entry.length - 230 + 1);
  out += static_cast<char>(entry.stem.size());
  out += entry.stem;
  return out;
}

std::string RunBgmScanCase(const uint8_t* data, size_t size, size_t* loaded) {
  Reader in{data, size};
  // The folder is built once, and both passes scan that same folder.
  const int playIndex = in.Byte() % 56 - 3;
  const std::vector<Entry> made = BuildFolder(in);

  std::vector<std::string> firstPaths;
  for (int pass = 0; pass < 2; ++pass) {
    ResetFake();
    for (const Entry& e : made)
      if (e.kind == BgmEntryKind::BrokenFile) Fake().missingFiles.insert(kFolder + e.name);
    ScanBgm();
    std::vector<Load> loads;
    std::string problem;
    if (!LoadsSince(0, &loads, &problem)) return problem;
    problem = CheckScan(made, loads);
    if (problem.empty()) problem = CheckPlayStopFree(playIndex);
    if (!problem.empty()) return problem;
    std::vector<std::string> paths;
    for (const Load& l : loads) paths.push_back(l.path);
    // When given, loaded ends with the count from the second pass.
    if (loaded) *loaded = paths.size();
    // The first pass's paths set the order the second pass must repeat.
    if (pass == 0)
      firstPaths = paths;
    else if (paths != firstPaths)
      return "a second scan listed another order";
  }
  return "";
}
