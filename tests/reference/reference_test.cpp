// Today's game, pass by pass: every stored session must play out exactly as it
// was recorded, in the state of the rules and in the sounds started.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reference/reference_session.h"

namespace {
namespace fs = std::filesystem;
using reference::Session;

// directory_iterator gives no set order, so sorting keeps test order and names the same on every
// run.
std::vector<std::string> SessionFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(VQD_REFERENCE_DIR))
    if (entry.path().string().ends_with(".ref.gz")) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The first pass whose hash or sounds differ, or -1.
long FirstDifference(const Session& stored, const Session& played) {
  // A play that stopped early differs at its first missing pass; passes beyond the stored input
  // are never looked at.
  for (size_t i = 0; i < stored.input.size(); ++i)
    if (i >= played.hashes.size() || stored.hashes[i] != played.hashes[i] ||
        stored.sounds[i] != played.sounds[i])
      return static_cast<long>(i);
  return -1;
}

class ReferenceSession : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceSession, PlaysOutPassByPassAsRecorded) {
  Session stored;
  std::string error;
  ASSERT_TRUE(reference::Load(GetParam(), stored, &error)) << error;
  // The copy carries seed, pads, tracks and input; Play clears and refills its hashes and sounds.
  Session played = stored;
  // An early end fails here with the pass number, so below every stored index is also within
  // played.
  ASSERT_TRUE(reference::Play(played, &error)) << error;
  const long at = FirstDifference(stored, played);
  if (at >= 0) {
    const size_t i = static_cast<size_t>(at);
    // Hashes are printed in hex, as Save stores them, so they can be found in the unzipped file.
    FAIL() << stored.name << " differs at pass " << i + 1 << ": hash " << std::hex
           << stored.hashes[i] << " recorded, " << played.hashes[i] << " now; sounds \""
           << stored.sounds[i] << "\" recorded, \"" << played.sounds[i] << "\" now";
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, ReferenceSession, ::testing::ValuesIn(SessionFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = fs::path(param.param).filename().string();
                           // The test name is the file name up to its first dot: "buffers.ref.gz"
                           // gives "buffers".
                           name = name.substr(0, name.find('.'));
                           return name;
                         });

TEST(ReferenceSessions, CoverTensOfThousandsOfPassesOnEveryScheme) {
  size_t passes = 0;
  bool schemes[3] = {};
  for (const std::string& file : SessionFiles()) {
    Session s;
    std::string error;
    ASSERT_TRUE(reference::Load(file, s, &error)) << error;
    passes += s.input.size();
    ASSERT_TRUE(s.pads >= 0 && s.pads <= 2) << file;
    // pads is checked to be 0, 1 or 2 first, so it safely indexes schemes: keyboard, one pad or
    // two.
    schemes[s.pads] = true;
  }
  EXPECT_GE(passes, 40000U);
  EXPECT_TRUE(schemes[0] && schemes[1] && schemes[2]);
}

// The comparison sees the input: one extra press changes what follows.
TEST(ReferenceSessions, OneChangedPressIsSeen) {
  Session s;
  std::string error;
  ASSERT_TRUE(reference::Load(std::string(VQD_REFERENCE_DIR) + "/buffers.ref.gz", s, &error)) << error;
  Session changed = s;
  // Only pass 400 changes. The first difference expected is exactly 400, so every earlier pass
  // still matches and that pass itself already shows the press.
  changed.input[400].keys |= reference::kKeyD;
  ASSERT_TRUE(reference::Play(changed, &error)) << error;
  EXPECT_EQ(FirstDifference(s, changed), 400);
}
}  // namespace
