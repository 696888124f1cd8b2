// The music folder scan over folders of the fuzz target's kind: built cases
// with known outcomes, then every input kept from fuzzing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/bgm_scan_case.h"
#include "tests/regress/replay_support.h"

namespace {
using replay::Bytes;
using K = BgmEntryKind;

// Indexes into the scan case's suffix table.
constexpr uint8_t kMp3 = 0, kOgg = 1, kMp3Upper = 2, kOggUpper = 3, kMp3Mixed = 4, kNone = 6,
                  kMp = 7, kMp3Space = 11, kOggTxt = 12, kMp3Ogg = 13, kOggMp3 = 14,
                  kDotDotMp3 = 16, kSpaceOgg = 22;

// One built folder: the first input byte, the entries to create in order, and how many tracks the
// scan must load.
struct Case {
  const char* label;
  // For example, 7 gives 4, the fifth of five files ("the last played"), and 5 gives 2 with two
  // files, one past the count.
  uint8_t playByte;  // index = byte % 56 - 3
  std::vector<BgmEntryPlan> entries;
  size_t loaded;
};

using BgmScanReplay = replay::ScratchTest;

// The expected counts show a list capped at 50, filled by mp3 before ogg whatever their order: 60
// mp3 and 4 ogg load 50, and 49 mp3 and 3 ogg load 49 plus 1.
TEST_F(BgmScanReplay, BuiltFoldersLoadWhatTheyShould) {
  // clang-format off
  const Case cases[] = {
      {"3 mp3 and 2 ogg, the last played", 7,
       {{K::File, kMp3, 3, 0, "track"}, {K::File, kOgg, 2, 0, "loop"}}, 5},
      {"60 mp3 fill the list before any ogg", 40,
       {{K::File, kOgg, 4, 0, "a"}, {K::File, kMp3, 60, 0, "z"}}, 50},
      {"49 mp3 leave room for one ogg", 55,
       {{K::File, kMp3, 49, 0, "m"}, {K::File, kOgg, 3, 0, "o"}}, 50},
      {"249-byte name taken, 250 and 255 left out", 3,
       {{K::File, kMp3, 1, 249, "a"}, {K::File, kOgg, 1, 250, "b"}, {K::File, kMp3, 1, 255, "c"}}, 1},
      {"only regular files and links to them", 4,
       {{K::File, kMp3, 1, 0, "file"}, {K::BrokenFile, kMp3, 1, 0, "broken"},
        {K::Folder, kMp3, 1, 0, "folder"}, {K::LinkToFile, kOgg, 1, 0, "link"},
        {K::LinkToFolder, kOgg, 1, 0, "dirlink"}, {K::DanglingLink, kMp3, 1, 0, "dangling"}}, 3},
      {"suffix in any case, near misses left out", 3,
       {{K::File, kMp3Upper, 1, 0, "a"}, {K::File, kOggUpper, 1, 0, "b"}, {K::File, kMp3Mixed, 1, 0, "c"},
        {K::File, kNone, 1, 0, "d"}, {K::File, kMp, 1, 0, "e"}, {K::File, kMp3Space, 1, 0, "f"},
        {K::File, kOggTxt, 1, 0, "g"}, {K::File, kMp3Ogg, 1, 0, "h"}, {K::File, kOggMp3, 1, 0, "i"},
        {K::File, kDotDotMp3, 1, 0, ""}, {K::File, kSpaceOgg, 1, 0, "j"}}, 7},
      {"spaces, non-ASCII, control bytes and slashes in names", 2,
       {{K::File, kMp3, 1, 0, " two  spaces "}, {K::File, kOgg, 1, 0, "caf\xc3\xa9\xff\x01"},
        {K::File, kMp3, 1, 0, "a/b"}, {K::File, kOgg, 1, 0, std::string("nul\0in", 6)}}, 4},
      {"empty folder, nothing to play", 0, {}, 0},
      {"play index one past the count", 5, {{K::File, kOgg, 2, 0, "x"}}, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The same layout a fuzz input has: the play byte, then each entry encoded in turn.
    std::string input(1, static_cast<char>(c.playByte));
    for (const BgmEntryPlan& e : c.entries) input += EncodeBgmEntry(e);
    // 999 is never a right answer, so a run that never writes loaded fails the count check.
    size_t loaded = 999;
    // An empty string means the case broke none of its rules; otherwise it holds the message.
    EXPECT_EQ(RunBgmScanCase(Bytes(input), input.size(), &loaded), "");
    EXPECT_EQ(loaded, c.loaded);
  }
}

TEST_F(BgmScanReplay, KeptInputsKeepEveryRule) {
  // An empty set fails, so a missing input folder cannot pass unnoticed.
  const auto inputs = replay::StoredInputs("bgm_scan");
  ASSERT_FALSE(inputs.empty());
  for (const auto& [name, bytes] : inputs)
    EXPECT_EQ(RunBgmScanCase(Bytes(bytes), bytes.size()), "") << name;
}
}  // namespace
