/*
 * Tests LoadSoundEffects and PlayEffect against the fake kit's call log. kLoadOrder lists the 22
 * effect files in the order they must load and where each handle must land. That is either a
 * SoundBank member pointer or, when that pointer is null, an index into roundCall: finalround at 0
 * and round1 to round8 at 1 to 8. Field reads a handle back through whichever route applies. SetUp
 * resets the fake and the global soundBank before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "platform/fake/fake_kit.h"

namespace {
struct Effect {
  const char* file;
  KitHandle SoundBank::*field;
  int roundCall;  // the roundCall entry when field is null
};

// A null member pointer means roundCall is used, so finalround reads roundCall[0].
KitHandle Field(const Effect& e) {
  return e.field ? soundBank.*e.field : soundBank.roundCall[e.roundCall];
}

// clang-format off
const Effect kLoadOrder[] = {
    {"assulthit",  &SoundBank::assulthit, 0},
    {"blowhit",    &SoundBank::blowhit,   0},
    {"doubleKO",   &SoundBank::doubleKO,  0},
    {"fight",      &SoundBank::fight,     0},
    {"great",      &SoundBank::great,     0},
    {"guard",      &SoundBank::guard,     0},
    {"finalround", nullptr,               0},
    {"KO",         &SoundBank::KO,        0},
    {"lowhit",     &SoundBank::lowhit,    0},
    {"sweephit",   &SoundBank::sweephit,  0},
    {"perfect",    &SoundBank::perfect,   0},
    {"round1",     nullptr,               1},
    {"round2",     nullptr,               2},
    {"round3",     nullptr,               3},
    {"round4",     nullptr,               4},
    {"round5",     nullptr,               5},
    {"round6",     nullptr,               6},
    {"round7",     nullptr,               7},
    {"round8",     nullptr,               8},
    {"redwin",     &SoundBank::redwin,    0},
    {"bluewin",    &SoundBank::bluewin,   0},
    {"timeup",     &SoundBank::timeup,    0},
};
// clang-format on

class SoundEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFake();
    soundBank = EmptySoundBank();
  }
};

TEST_F(SoundEffects, LoadsAllInOrderIntoTheirFieldsThenQuietensHitsAndGuard) {
  LoadSoundEffects();

  std::vector<std::string> expected = {"SetSoundLoadMode(0)"};
  // Each expected load line ends with the handle read back from its field, so one comparison
  // checks both the load order and where each handle was stored.
  for (const Effect& e : kLoadOrder)
    expected.push_back("LoadSoundFile(sound/se/" + std::string(e.file) +
                       ".wav,3,-1)=" + std::to_string(Field(e)));
  // The volume calls come after all loads, in their own order: the four hits, then guard.
  for (KitHandle h : {soundBank.blowhit, soundBank.assulthit, soundBank.lowhit, soundBank.sweephit,
                      soundBank.guard})
    expected.push_back("SetSoundVolume(64," + std::to_string(h) + ")");
  EXPECT_EQ(Fake().log, expected);

  // The fake numbers handles 1, 2, ... in load order: each field got its own file's.
  for (size_t i = 0; i < std::size(kLoadOrder); ++i)
    EXPECT_EQ(Field(kLoadOrder[i]), static_cast<KitHandle>(i + 1)) << kLoadOrder[i].file;
}

TEST_F(SoundEffects, MissingFileLeavesItsFieldEmptyAndChangesNothingElse) {
  Fake().missingFiles = {"sound/se/guard.wav", "sound/se/round3.wav"};
  LoadSoundEffects();

  EXPECT_EQ(soundBank.guard, -1);
  EXPECT_EQ(soundBank.roundCall[3], -1);
  EXPECT_NE(soundBank.roundCall[4], -1);
  // All 22 loads are still attempted. The last volume call, guard's, goes out with -1 rather than
  // being skipped.
  EXPECT_EQ(FakeCalls("LoadSoundFile").size(), 22U);
  EXPECT_EQ(FakeCalls("SetSoundVolume").back(), "SetSoundVolume(64,-1)");

  // Playing the missing effect asks the kit to play -1, which it ignores.
  ResetFake();
  PlayEffect(soundBank.guard);
  PlayEffect(soundBank.blowhit);
  const std::vector<std::string> expected = {
      "PlaySoundHandle(-1,1,1)", "PlaySoundHandle(" + std::to_string(soundBank.blowhit) + ",1,1)"};
  EXPECT_EQ(Fake().log, expected);
}
}  // namespace
