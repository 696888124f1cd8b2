#pragma once
// One run of the music folder scan over a folder described by fuzz bytes,
// with the game's music operations checked against what the folder holds.
// Runs over the recording fake platform, in the working directory.
#include <cstddef>
#include <cstdint>
#include <string>

// How an entry of "sound/bgm/" is made.
enum class BgmEntryKind : uint8_t {
  File,          // a regular file
  BrokenFile,    // a regular file the platform fails to load
  Folder,        // a sub-folder
  LinkToFile,    // a symbolic link to a regular file outside the folder
  LinkToFolder,  // a symbolic link to a folder
  DanglingLink,  // a symbolic link to nothing
};
inline constexpr int kBgmEntryKinds = 6;

// One description of entries: `copies` entries named stem + two digits +
// suffix (just stem + suffix when 1), padded with 'x' before the suffix to
// `length` bytes when it is not 0. The input of a case is a play index byte
// followed by any number of these.
struct BgmEntryPlan {
  BgmEntryKind kind;
  uint8_t suffix;  // index into the suffix table, modulo its size
  uint8_t copies;  // 1..64
  uint8_t length;  // 0: as it comes; else 230..255
  std::string stem;
};

// The bytes that describe `entry` in a case input.
std::string EncodeBgmEntry(const BgmEntryPlan& entry);

// Builds the folder, runs ScanBgm, PlayBgm, StopAllBgm and FreeBgm (twice,
// to see that the order is stable) and returns the first broken rule, or ""
// when all hold. `loaded`, when given, receives the number of files opened.
std::string RunBgmScanCase(const uint8_t* data, size_t size, size_t* loaded = nullptr);
