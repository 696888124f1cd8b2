// The replay reader over inputs of the fuzz target's kind: built cases with
// known outcomes, then every input kept from fuzzing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/replay_decode_case.h"
#include "tests/regress/replay_support.h"

namespace {
using replay::Bytes;

std::string Stored(const char* name) {
  std::ifstream in(std::string(VQD_SOURCE_DIR) + "/tests/replays/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A case input: the byte that chooses whether the checksum is redone, then the file.
std::string Input(char choice, const std::string& file) {
  std::string input;
  input.reserve(file.size() + 1);
  input.push_back(choice);
  input.append(file);
  return input;
}

TEST(ReplayDecodeReplay, BuiltFilesAreTakenOrRefusedAsTheyShould) {
  const std::string whole = Stored("brawl_to_the_end.vqdreplay");
  ASSERT_GT(whole.size(), 3000U);
  // White's command byte of a run: a kick added, or a bit no command has.
  const size_t runByte = 2542 + 4 * 100;
  std::string kick = whole, unknown = whole;
  kick[runByte] = static_cast<char>(kick[runByte] ^ 0x04);
  unknown[runByte] = static_cast<char>(unknown[runByte] ^ 0x40);
  struct Case {
    const char* label;
    std::string input;
    bool accepted;
  };
  // clang-format off
  const Case cases[] = {
      {"a stored replay",                   Input(0, whole),                    true},
      {"a stored replay, checksum redone",  Input(1, whole),                    true},
      {"a kick added",                      Input(0, kick),                     false},
      {"a kick added, checksum redone",     Input(1, kick),                     true},
      {"an unknown bit, checksum redone",   Input(1, unknown),                  false},
      {"cut short",                         Input(0, whole.substr(0, 2600)),    false},
      {"nothing but the choice byte",       Input(1, ""),                       false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    bool accepted = !c.accepted;
    EXPECT_EQ(RunReplayDecodeCase(Bytes(c.input), c.input.size(), &accepted), "");
    EXPECT_EQ(accepted, c.accepted);
  }
}

TEST(ReplayDecodeReplay, KeptInputsKeepEveryRule) {
  const auto inputs = replay::StoredInputs("replay_decode");
  ASSERT_FALSE(inputs.empty());
  for (const auto& [name, bytes] : inputs)
    EXPECT_EQ(RunReplayDecodeCase(Bytes(bytes), bytes.size()), "") << name;
}
}  // namespace
