/*
 * Tests ParseControls, DefaultControlsText and LoadControls. Same compares two Bindings field by
 * field for both players. Parse results carry ok, a problem message and the bindings to use.
 * ControlsOnDisk points at a file one directory deeper than a fresh temporary folder, a directory
 * that does not exist yet. So LoadControls must create it when writing the defaults.
 */
#include "input/controls_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace {
namespace fs = std::filesystem;

auto Fields(const PlayerBindings& p) {
  // std::tie builds tuples of references, so == compares all five fields without copying them.
  return std::tie(p.crouchKey, p.punchKey, p.kickKey, p.punchButtons, p.kickButtons);
}
bool Same(const Bindings& a, const Bindings& b) {
  return Fields(a.white) == Fields(b.white) && Fields(a.black) == Fields(b.black);
}

TEST(ControlsFile, TheWrittenDefaultsReadBackAsTheDefaults) {
  const ControlsParse parse = ParseControls(DefaultControlsText());
  EXPECT_TRUE(parse.ok) << parse.problem;
  EXPECT_TRUE(Same(parse.bindings, kDefaultBindings));
}

TEST(ControlsFile, EntriesLeftOutKeepTheirDefaults) {
  const ControlsParse parse = ParseControls("[white]\npunch = \"J\"\n[black]\npad_kick = 6\n");
  ASSERT_TRUE(parse.ok) << parse.problem;
  Bindings expected = kDefaultBindings;
  expected.white.punchKey = Dik::J;
  // For example, "pad_kick = 6" must set Black's kick buttons to 0x10U << 5, that is 0x200, while
  // every other field keeps its default.
  expected.black.kickButtons = 0x10U << 5;
  EXPECT_TRUE(Same(parse.bindings, expected));
  // An empty text is a valid file that keeps every default.
  EXPECT_TRUE(ParseControls("").ok);
  // Comments may hold any text.
  EXPECT_TRUE(ParseControls("# caf\xc3\xa9 \xef\xba\xbf\n[white]\npunch = \"J\" # \xff\n").ok);
}

// Every fault names its line where it has one, and falls back to every default.
TEST(ControlsFile, EachKindOfBadFileIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"[white\npunch = \"J\"\n", "line 1"},                          // bad syntax
      {"\n[*white]\npunch = \"J\"\n", "line 2: a table name must follow ["},
      {"[ [ ]]\n", "line 1: a table name must follow ["},
      {"[white]\npunch = \"\xc3\x84\"\n", "line 2: \"??\" is not the name of a key"},
      {"[black]\npad_k\xef\xba\xbf = 1\n", "line 2"},
      {"[white]\npunch = \"A\\nB\"\n", "line 2: \"A\\nB\" is not the name"},  // one line
      {"[white]\npunch = \"J\"\nkick = \"D\" \"E\"\n", "line 3"},     // bad syntax
      {"[white]\n\npunch = \"Foo\"\n", "line 3: \"Foo\" is not the name of a key"},
      {"[white]\npunch = 5\n", "line 2: punch must be a key's name"},  // wrong type
      {"[black]\npad_punch = \"2\"\n", "line 2: joypad buttons are numbers"},
      {"[black]\npad_kick = [1, 0]\n", "line 2: joypad buttons are numbers"},
      {"[black]\npad_kick = []\n", "line 2: a list of joypad buttons cannot be empty"},
      {"white = 3\n", "line 1: white and black must be tables"},
      {"[white]\njump = \"K\"\n", "line 2: unknown entry \"jump\""},
      {"[grey]\npunch = \"K\"\n", "unknown table \"grey\""},
      {"[white]\npunch = \"Left\"\n", "one key is bound to two controls"},  // Black's punch
      {"[white]\nkick = \"A\"\n", "one key is bound to two controls"},
      {"[black]\ncrouch = \"Escape\"\n", "Escape quits the game"},
      {"[white]\npunch = \"R\"\n", "R leaves a match"},
      {"[white]\npad_punch = [1]\n", "both punches and kicks"},
  };
  // Every case must be refused, and its one-line message must contain the expected fragment. None
  // of the entries read before the fault may survive in the returned bindings.
  for (const auto& c : cases) {
    const ControlsParse parse = ParseControls(c.text);
    EXPECT_FALSE(parse.ok) << c.text;
    EXPECT_NE(parse.problem.find(c.says), std::string::npos) << c.text << " -> " << parse.problem;
    EXPECT_EQ(parse.problem.find('\n'), std::string::npos) << parse.problem;
    EXPECT_TRUE(Same(parse.bindings, kDefaultBindings)) << c.text;
  }
}

class ControlsOnDisk : public ::testing::Test {
 protected:
  fs::path folder;
  fs::path file;
  // Only the temporary folder is created here; "deeper" is left for LoadControls or Write to make.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vqd_controls_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "deeper" / "controls.toml";
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Contents() const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

TEST_F(ControlsOnDisk, AMissingFileIsWrittenWithTheDefaultsOnce) {
  EXPECT_TRUE(Same(LoadControls(file.string()), kDefaultBindings));
  // The missing file is created with exactly the default text. A later user edit must then be read
  // and left untouched.
  EXPECT_EQ(Contents(), DefaultControlsText());
  Write("[white]\npunch = \"J\"\n");
  EXPECT_EQ(LoadControls(file.string()).white.punchKey, Dik::J);
  EXPECT_EQ(Contents(), "[white]\npunch = \"J\"\n");
}

TEST_F(ControlsOnDisk, ABadFileIsNeverOverwrittenAndGetsOneLine) {
  const std::string bad = "[white]\npunch = \"Nope\"\n";
  Write(bad);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Same(LoadControls(file.string()), kDefaultBindings));
  const std::string err = testing::internal::GetCapturedStderr();
  // The refused file keeps its content, and stderr gets exactly one line naming the faulty line.
  EXPECT_EQ(Contents(), bad);
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(ControlsOnDisk, AFolderOrAHugeFileInItsPlaceIsRefused) {
  fs::create_directories(file);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Same(LoadControls(file.string()), kDefaultBindings));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a controls file"), std::string::npos);
  fs::remove(file);
  Write(std::string(100000, '#'));
  testing::internal::CaptureStderr();
  // Even a file made only of comment characters is refused when it is this large, and it is left
  // at its full size.
  EXPECT_TRUE(Same(LoadControls(file.string()), kDefaultBindings));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a controls file"), std::string::npos);
  EXPECT_EQ(fs::file_size(file), 100000U);
}
}  // namespace
