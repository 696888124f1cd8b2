#pragma once
// The fuzz cases build their files relative to the working directory, as the
// game finds its own; this gives them a fresh folder of their own to do it in.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Makes a new folder under the system's temporary folder and enters it.
// Returns the folder, or an empty path on failure.
inline std::filesystem::path EnterScratchDir(const char* stem) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / stem).string() + "_XXXXXX";
  if (ec || !mkdtemp(pattern.data())) return {};
  std::filesystem::current_path(pattern, ec);
  return ec ? std::filesystem::path{} : std::filesystem::path{pattern};
}
