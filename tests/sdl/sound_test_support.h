#pragma once
// Helpers of the sound tests: sounds written on the spot and a scratch folder
// that becomes the working directory, as the game finds its files from there.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sound_test {

// A 16-bit stereo PCM WAV of `millis` ms of square wave at `amplitude`.
inline void WriteSquareWav(const std::filesystem::path& path, int rate, int millis,
                           int16_t amplitude) {
  const uint32_t frames = static_cast<uint32_t>(rate / 1000 * millis);
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i < frames; ++i) {
    const int16_t s = (i / 22) % 2 ? amplitude : static_cast<int16_t>(-amplitude);
    samples.push_back(s);
    samples.push_back(s);
  }
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 4));
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::filesystem::path FixturePath(const char* name) {
  return std::filesystem::path(VQD_SOURCE_DIR) / "tests/fixtures/audio" / name;
}

// A fresh folder, made the working directory until destroyed.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vqd_sound_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    path_ = made ? made : ".";
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      hadOld_ = true;
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool hadOld_ = false;
  std::string old_;
};

// Ends the kit when a test leaves early, so the next test starts afresh.
struct KitSession {
  KitSession() = default;
  KitSession(const KitSession&) = delete;
  KitSession& operator=(const KitSession&) = delete;
  ~KitSession() { KitEnd(); }
};

}  // namespace sound_test
