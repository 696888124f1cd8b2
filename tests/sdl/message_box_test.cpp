/*
 * Tests how the kit words a message box. Under the ja locales listed, WordingForLocale keeps the
 * game's own text. Elsewhere it replaces the two known font messages with English that names the
 * font file, and it passes any other text through. MessageBoxes follows the whole path, from a
 * failed RegisterFontFile or UnregisterFontFile to what ShowMessageBox writes on stderr.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixture_images.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

namespace {
constexpr char kFontFailure[] = "フォント読込失敗";
constexpr char kRemoveFailure[] = "remove failure";
constexpr char kFont[] = "font/FAMania/FAMania2.6.TTF";

struct WordingCase {
  const char* text;
  const char* locale;
  const char* expected;
};

// clang-format off
const WordingCase kCases[] = {
  // text            locale          shown
  {kFontFailure,     "ja_JP.UTF-8",  kFontFailure},
  {kFontFailure,     "ja",           kFontFailure},
  {kRemoveFailure,   "ja_JP.eucJP",  kRemoveFailure},
  {kFontFailure,     "en_US.UTF-8",  "Could not load the game's font font/FAMania/FAMania2.6.TTF; text is drawn in a stand-in font."},
  {kFontFailure,     "C",            "Could not load the game's font font/FAMania/FAMania2.6.TTF; text is drawn in a stand-in font."},
  {kFontFailure,     "",             "Could not load the game's font font/FAMania/FAMania2.6.TTF; text is drawn in a stand-in font."},
  {kRemoveFailure,   "de_DE.UTF-8",  "Could not release the game's font font/FAMania/FAMania2.6.TTF."},
  {"any other text", "C",            "any other text"},
};
// clang-format on

TEST(MessageWording, GameTextInAJapaneseLocaleEnglishNamingTheFileElsewhere) {
  // Each case gets a fresh 256-byte buffer. The result is compared as a string, so only its
  // characters matter.
  for (const WordingCase& c : kCases) {
    char buffer[256];
    EXPECT_STREQ(WordingForLocale(c.text, c.locale, kFont, buffer, sizeof buffer), c.expected)
        << c.text << " under " << c.locale;
  }
}

// The whole path: a font that fails to register, then the box the game shows,
// as it reaches the player (headless, on stderr), in both kinds of locale.
class MessageBoxes : public KitScreen {
 protected:
  void TearDown() override {
    // LC_ALL is cleared so that the locale set by one test does not reach the next.
    unsetenv("LC_ALL");
    KitScreen::TearDown();
  }
  // The English wording names the file that the failed registration was given, so the box is shown
  // only after RegisterFontFile has failed on no/such/font.ttf.
  std::string ShownAfterFailedRegistration(const char* locale, const char* text) {
    setenv("LC_ALL", locale, 1);
    EXPECT_LE(RegisterFontFile("no/such/font.ttf"), 0);
    ::testing::internal::CaptureStderr();
    ShowMessageBox(text, "");
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(MessageBoxes, EnglishLocaleNamesTheFileInPlainText) {
  const std::string shown = ShownAfterFailedRegistration("en_GB.UTF-8", kFontFailure);
  EXPECT_NE(shown.find("no/such/font.ttf"), std::string::npos) << shown;
  // Every shown character must be printable ASCII or a newline, so none of the game's Japanese
  // text reaches an English locale's output.
  for (char ch : shown) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << shown;
}

TEST_F(MessageBoxes, JapaneseLocaleShowsTheGamesOwnText) {
  EXPECT_EQ(ShownAfterFailedRegistration("ja_JP.UTF-8", kFontFailure),
            std::string(kFontFailure) + "\n");
  EXPECT_EQ(ShownAfterFailedRegistration("ja_JP.UTF-8", kRemoveFailure),
            std::string(kRemoveFailure) + "\n");
}

TEST_F(MessageBoxes, FailedReleaseNamesTheFile) {
  setenv("LC_ALL", "C", 1);
  // Releasing a font that was never registered still returns 0, yet the next box names that file
  // as the one that could not be released.
  EXPECT_EQ(UnregisterFontFile("never/registered.ttf"), 0);
  ::testing::internal::CaptureStderr();
  ShowMessageBox(kRemoveFailure, "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Could not release the game's font never/registered.ttf.\n");
}
}  // namespace
