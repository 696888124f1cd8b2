/*
 * Tests ScanBgm, PlayBgm, StopAllBgm and FreeBgm against the fake kit, which records each kit call
 * as a text line in Fake().log. Each test runs in a fresh temporary working directory holding only
 * the sound/bgm/ entries it creates. The recorded LoadSoundFile calls show which paths were opened
 * and in what order. The global bgmList shows the resulting count, entries and present flag.
 * Fake().missingFiles makes chosen loads fail, and Fake().liveHandles lets a test check that
 * freeing leaves no handle behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "platform/fake/fake_kit.h"

namespace {
namespace fs = std::filesystem;

// Runs each test in a fresh working directory, where the game looks for sound/bgm/.
class BgmScan : public ::testing::Test {
 protected:
  // Saves the old working directory so TearDown can return to it. bgmList and the fake are both
  // global, so they are cleared here or an earlier test's results would leak in.
  void SetUp() override {
    previous = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vqd_bgm_XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable std::string
    // rather than a literal.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch = pattern;
    fs::current_path(scratch);
    ResetFake();
    bgmList = BgmList{};
  }
  void TearDown() override {
    // Leaves the scratch folder before deleting it, so later tests do not run inside a removed
    // directory.
    fs::current_path(previous);
    fs::remove_all(scratch);
  }

  static void AddFile(const std::string& name) {
    // Creates the folder on demand; the file itself only holds one byte, enough to exist as a
    // regular file.
    fs::create_directories("sound/bgm");
    std::ofstream(fs::path("sound/bgm") / name) << "x";
  }
  static void AddFiles(const char* format, int count) {
    // Creates the highest index first, so a sorted result cannot simply reflect creation order:
    // "m%02d.mp3" with 3 makes m02, m01, then m00.
    for (int i = count - 1; i >= 0; --i) {
      char name[32];
      std::snprintf(name, sizeof name, format, i);
      AddFile(name);
    }
  }
  // The paths ScanBgm opened, in order.
  static std::vector<std::string> LoadedPaths() {
    std::vector<std::string> paths;
    for (const std::string& call : FakeCalls("LoadSoundFile")) {
      // A record reads "LoadSoundFile(<path>,3,-1)=<handle>", so the path runs from offset 14, the
      // length of "LoadSoundFile(", up to this suffix.
      const size_t comma = call.find(",3,-1)=");
      EXPECT_NE(comma, std::string::npos) << call;
      paths.push_back(call.substr(14, comma - 14));
    }
    return paths;
  }

  fs::path previous;
  fs::path scratch;
};

// All mp3 files come first, then ogg, with fifty in all: 49 mp3 and 3 ogg take all 49 mp3 and one
// ogg, and 60 mp3 leave no room for any ogg.
TEST_F(BgmScan, TakesMp3FilesBeforeOggFilesUpToFifty) {
  struct Case {
    int mp3;
    int ogg;
    int mp3Taken;
    int oggTaken;
  };
  // clang-format off
  const Case cases[] = {
      // mp3  ogg  taken mp3  taken ogg
      {   3,   2,   3,         2},
      {  60,   4,  50,         0},
      {  49,   3,  49,         1},
      {  50,   0,  50,         0},
      {   0,   7,   0,         7},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mp3 << " mp3 + " << c.ogg << " ogg");
    // Each case starts from an empty folder and log; bgmList is not reset here, which relies on
    // ScanBgm emptying it itself.
    fs::remove_all("sound");
    ResetFake();
    AddFiles("m%02d.mp3", c.mp3);
    AddFiles("o%02d.ogg", c.ogg);

    ScanBgm();

    std::vector<std::string> expected;
    char path[64];
    for (int i = 0; i < c.mp3Taken; ++i) {
      std::snprintf(path, sizeof path, "sound/bgm/m%02d.mp3", i);
      expected.push_back(path);
    }
    for (int i = 0; i < c.oggTaken; ++i) {
      std::snprintf(path, sizeof path, "sound/bgm/o%02d.ogg", i);
      expected.push_back(path);
    }
    EXPECT_EQ(LoadedPaths(), expected);
    EXPECT_EQ(bgmList.bgmCount, c.mp3Taken + c.oggTaken);
    EXPECT_TRUE(bgmList.present);
    ASSERT_FALSE(Fake().log.empty());
    // The load mode must be set before any file is loaded.
    EXPECT_EQ(Fake().log.front(), "SetSoundLoadMode(3)");
    // Each load is followed by its volume, and fills the next entry.
    const std::vector<std::string> volumes = FakeCalls("SetSoundVolume");
    ASSERT_EQ(volumes.size(), expected.size());
    // The i-th volume call must carry the handle that ended up in entry i.
    for (int i = 0; i < bgmList.bgmCount; ++i)
      EXPECT_EQ(volumes[static_cast<size_t>(i)],
                "SetSoundVolume(12," + std::to_string(bgmList.entries[i]) + ")");
    // Entries past the count stay at -1 all the way up to kMaxBgm.
    for (int i = bgmList.bgmCount; i < kMaxBgm; ++i) EXPECT_EQ(bgmList.entries[i], -1);
  }
}
TEST_F(BgmScan, MatchesExtensionsWithoutCaseAndOnlyRegularFilesInTheFolder) {
  for (const char* name :
       {"b.Mp3", "A.MP3", "c.OGG", "d.ogg", "notes.txt", "e.mp3.bak", "fmp3", "g.wav", "h.oga"})
    AddFile(name);
  // A directory named like an mp3, a nested file and a symlink to a device must all be skipped.
  // Only "A.MP3" (uppercase sorts before lowercase) through "d.ogg" are taken; "e.mp3.bak",
  // "fmp3", "g.wav" and "h.oga" have no matching final extension.
  fs::create_directories("sound/bgm/folder.mp3");
  fs::create_directories("sound/bgm/deeper");
  AddFile("deeper/nested.mp3");
  fs::create_symlink("/dev/null", "sound/bgm/device.mp3");

  ScanBgm();

  const std::vector<std::string> expected = {"sound/bgm/A.MP3", "sound/bgm/b.Mp3",
                                             "sound/bgm/c.OGG", "sound/bgm/d.ogg"};
  EXPECT_EQ(LoadedPaths(), expected);
  EXPECT_EQ(bgmList.bgmCount, 4);
}

// The limit is a 259-character path: the 249-character name fits, while the 250-character name
// (260) and 255-character ogg name (265) are skipped without stopping the scan.
TEST_F(BgmScan, SkipsNamesTooLongForTheGamesPathsAndKeepsTheRest) {
  // "sound/bgm/" is 10 characters: a 249-character name makes a 259-character path.
  const std::string longest = std::string(245, 'a') + ".mp3";
  const std::string tooLong = std::string(246, 'b') + ".mp3";
  const std::string tooLongOgg = std::string(251, 'c') + ".ogg";  // 255: the most Linux allows
  AddFile(longest);
  AddFile(tooLong);
  AddFile(tooLongOgg);
  AddFile("z.ogg");

  ScanBgm();

  const std::vector<std::string> expected = {"sound/bgm/" + longest, "sound/bgm/z.ogg"};
  EXPECT_EQ(LoadedPaths(), expected);
  EXPECT_EQ(LoadedPaths().front().size(), 259U);
  EXPECT_EQ(bgmList.bgmCount, 2);
}

TEST_F(BgmScan, NoFolderOrNoMusicGivesAnEmptyList) {
  ScanBgm();
  EXPECT_EQ(bgmList.bgmCount, 0);
  EXPECT_TRUE(FakeCalls("LoadSoundFile").empty());
  // With no folder, setting the load mode is the only call made.
  EXPECT_EQ(FakeCallNames(), std::vector<std::string>{"SetSoundLoadMode"});

  AddFile("readme.txt");
  ScanBgm();
  EXPECT_EQ(bgmList.bgmCount, 0);
  for (KitHandle h : bgmList.entries) EXPECT_EQ(h, -1);

  // No music: the title screen never calls PlayBgm, and stopping does nothing.
  ResetFake();
  StopAllBgm();
  FreeBgm();
  EXPECT_TRUE(Fake().log.empty());
}

// The failed load keeps its slot as -1 rather than closing the gap, and its volume call still
// happens, with -1.
TEST_F(BgmScan, FailedLoadStillTakesItsEntry) {
  AddFiles("t%d.mp3", 3);
  Fake().missingFiles.insert("sound/bgm/t1.mp3");

  ScanBgm();

  ASSERT_EQ(bgmList.bgmCount, 3);
  EXPECT_NE(bgmList.entries[0], -1);
  EXPECT_EQ(bgmList.entries[1], -1);
  EXPECT_NE(bgmList.entries[2], -1);
  EXPECT_EQ(FakeCalls("SetSoundVolume")[1], "SetSoundVolume(12,-1)");
}

TEST_F(BgmScan, ScanningAgainStartsFromAnEmptyList) {
  AddFiles("t%d.ogg", 2);
  ScanBgm();
  // A second scan must give 2, not 4, and leave entry 2 unfilled.
  ScanBgm();
  EXPECT_EQ(bgmList.bgmCount, 2);
  EXPECT_EQ(bgmList.entries[2], -1);
}

TEST_F(BgmScan, PlayStopAndFreeWalkTheFilledEntriesInOrder) {
  AddFiles("t%d.mp3", 3);
  Fake().missingFiles.insert("sound/bgm/t1.mp3");
  ScanBgm();
  const KitHandle first = bgmList.entries[0];
  const KitHandle third = bgmList.entries[2];
  ResetFake();
  Fake().liveHandles = {first, third};

  // PlayBgm takes a zero-based entry index: 2 plays the third file's handle, 1 plays the failed -1
  // entry, and 3 and -1 fall outside the count, so nothing is logged. StopAllBgm stops every
  // counted entry including -1, but FreeBgm deletes only real handles.
  PlayBgm(2);
  PlayBgm(1);  // the failed entry: the kit ignores -1
  PlayBgm(3);  // past the filled entries: nothing is played
  PlayBgm(-1);
  StopAllBgm();
  FreeBgm();

  const std::string a = std::to_string(first);
  const std::string c = std::to_string(third);
  const std::vector<std::string> expected = {
      "PlaySoundHandle(" + c + ",3,1)", "PlaySoundHandle(-1,3,1)",
      "StopSoundHandle(" + a + ")",     "StopSoundHandle(-1)",
      "StopSoundHandle(" + c + ")",     "DeleteImage(" + a + ",0)",
      "DeleteImage(" + c + ",0)"};
  EXPECT_EQ(Fake().log, expected);
  EXPECT_TRUE(Fake().liveHandles.empty());

  // Freed: the list is absent, so nothing more is stopped or freed twice.
  EXPECT_FALSE(bgmList.present);
  EXPECT_EQ(bgmList.bgmCount, 0);
  ResetFake();
  StopAllBgm();
  FreeBgm();
  PlayBgm(0);
  EXPECT_TRUE(Fake().log.empty());
}
}  // namespace
