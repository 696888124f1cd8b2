// The platform's loading of images, sounds and fonts over files of the fuzz
// target's kind: built cases with known outcomes, then every input kept from
// fuzzing. Runs on SDL's dummy drivers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/media_case.h"
#include "platform/platform.h"
#include "tests/regress/replay_support.h"

namespace {
using replay::Bytes;

// The whole file as bytes; a missing file yields an empty string, which the ASSERT in the test
// catches.
std::string Read(const char* path) {
  std::ifstream in(std::string(VQD_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Input(MediaKind kind, std::string params, const std::string& file,
                  const std::string& text = "") {
  // Padded or cut to kMediaHeader - 2 bytes, so with the kind byte and the text-length byte the
  // header is exactly kMediaHeader long, followed by the text and then the file.
  params.resize(kMediaHeader - 2, '\0');
  // The text length fits in one char, so texts must stay under 256 bytes; the 200-character one
  // does.
  return static_cast<char>(kind) + params + static_cast<char>(text.size()) + text + file;
}

class MediaReplay : public replay::ScratchTest {
 protected:
  // The platform starts fresh for each test and ends in TearDown, inside the scratch setup and
  // teardown.
  void SetUp() override {
    replay::ScratchTest::SetUp();
    ASSERT_EQ(KitInit(), 0);
  }
  void TearDown() override {
    KitEnd();
    replay::ScratchTest::TearDown();
  }
};

// One input and whether it must load; either way it must break no rule.
struct Case {
  const char* label;
  std::string input;
  bool loaded;
};

TEST_F(MediaReplay, BuiltFilesLoadOrAreRefusedCleanly) {
  const std::string png = Read("assets/image/stage/black_layer3.png");
  const std::string wav = Read("assets/sound/se/guard.wav");
  const std::string ogg = Read("tests/fixtures/audio/tone.ogg");
  const std::string mp3 = Read("tests/fixtures/audio/tone.mp3");
  const std::string ttf = Read("assets/font/FAMania/FAMania2.6.TTF");
  ASSERT_FALSE(png.empty() || wav.empty() || ogg.empty() || mp3.empty() || ttf.empty());
  // 3000 copies of one byte, which match none of the formats.
  const std::string junk(3000, '\x5a');
  // Found by fuzzing: 171 bytes of GIF that decode to 32515x17480 pixels.
  const std::string giant = Read("tests/regress/media/oom-gif-32515x17480");
  // This file is already a whole fuzz input, header included, so it is used as it stands; the size
  // check notices if the file changes.
  ASSERT_EQ(giant.size(), 177U);
  // clang-format off
  const Case cases[] = {
      {"picture drawn off every edge",       Input(MediaKind::Image, "\x80\x7f\xff\x00", png), true},
      {"picture cut in half",                Input(MediaKind::Image, "", png.substr(0, png.size() / 2)), false},
      {"empty picture file",                 Input(MediaKind::Image, "", ""), false},
      {"picture declaring half a gigapixel", giant, false},
      {"effect in memory, five plays",       Input(MediaKind::Sound, std::string("\x00\x40\x04", 3), wav), true},
      {"effect with its header cut",         Input(MediaKind::Sound, "", wav.substr(0, 20)), false},
      {"streamed ogg at volume below 0",     Input(MediaKind::Sound, std::string("\x01\x00\x01", 3), ogg), true},
      {"streamed mp3",                       Input(MediaKind::Sound, "\x03\x90\x02", mp3), true},
      {"streamed junk",                      Input(MediaKind::Sound, "\x01", junk), false},
      {"font with a short text",             Input(MediaKind::Font, "\x13\x01\x01", ttf, "ROUND 1"), true},
      {"font with a text too long to cache", Input(MediaKind::Font, "\x09\x03\x04\x01", ttf, std::string(200, 'W')), true},
      {"font with an empty text",            Input(MediaKind::Font, "\x27\x01\x02", ttf, ""), true},
      {"junk font, drawn with a substitute", Input(MediaKind::Font, "\x13", junk, "FIGHT!"), false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts as the opposite of the expected value, so a run that never sets it fails the check.
    bool loaded = !c.loaded;
    EXPECT_EQ(RunMediaCase(Bytes(c.input), c.input.size(), &loaded), "");
    EXPECT_EQ(loaded, c.loaded);
  }
}

TEST_F(MediaReplay, KeptInputsKeepEveryRule) {
  // An empty set fails, so a missing input folder cannot pass unnoticed.
  const auto inputs = replay::StoredInputs("media");
  ASSERT_FALSE(inputs.empty());
  for (const auto& [name, bytes] : inputs)
    EXPECT_EQ(RunMediaCase(Bytes(bytes), bytes.size()), "") << name;
}
}  // namespace
