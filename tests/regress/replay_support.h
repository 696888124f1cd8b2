#pragma once
// Shared by the replays of fuzz inputs: the stored inputs of a target and a
// scratch working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/scratch_dir.h"

namespace replay {
namespace fs = std::filesystem;

// Every file kept under tests/regress/<target>/ and the starting inputs the
// fuzz target is seeded with, by name, in name order.
inline std::vector<std::pair<std::string, std::string>> StoredInputs(const char* target) {
  std::vector<std::pair<std::string, std::string>> inputs;
  const fs::path folder = fs::path(VQD_SOURCE_DIR) / "tests/regress" / target;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    inputs.emplace_back(e.path().filename().string(),
                        std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

inline const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

// Runs a test in a fresh working directory, removed afterwards.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    scratch_ = EnterScratchDir("vqd_replay");
    ASSERT_FALSE(scratch_.empty());
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

 private:
  fs::path previous_;
  fs::path scratch_;
};
}  // namespace replay
