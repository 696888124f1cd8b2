#include <gtest/gtest.h>

#include <filesystem>

#include "audio/bgm.h"
#include "audio/sound_bank.h"
#include "platform/platform.h"
#include "platform/sdl/sound_voices.h"
#include "tests/sdl/sound_test_support.h"

namespace {
namespace fs = std::filesystem;
using sound_test::ScopedEnv;
using sound_test::ScratchFolder;
using sound_test::WriteSquareWav;

// The same calls before the kit starts and on a machine whose sound cannot open.
void ExpectEverySoundCallHarmless() {
  EXPECT_EQ(SetSoundLoadMode(0), 0);
  EXPECT_EQ(SetSoundLoadMode(4), -1);
  EXPECT_EQ(LoadSoundFile("sound/se/blowhit.wav", 3, -1), -1);
  EXPECT_EQ(SetSoundLoadMode(3), 0);
  EXPECT_EQ(LoadSoundFile("sound/bgm/a.wav", 3, -1), -1);
  for (KitHandle h : {-1, 0, 65537}) {
    EXPECT_EQ(SetSoundVolume(64, h), -1);
    EXPECT_EQ(PlaySoundHandle(h, 1, 1), -1);
    EXPECT_EQ(PlaySoundHandle(h, 3, 1), -1);
    EXPECT_EQ(StopSoundHandle(h), -1);
    EXPECT_FALSE(InspectSoundVoices(h).valid);
  }
  EXPECT_FALSE(SoundChannelPlaying(0));
}

TEST(SoundWithoutDevice, EveryOperationIsHarmless) {
  ScratchFolder folder;
  fs::create_directories("sound/bgm");
  fs::create_directories("sound/se");
  WriteSquareWav("sound/se/blowhit.wav", 44100, 100, 3000);
  WriteSquareWav("sound/bgm/a.wav", 44100, 100, 3000);
  WriteSquareWav("sound/bgm/b.mp3", 44100, 100, 3000);
  WriteSquareWav("sound/bgm/c.ogg", 44100, 100, 3000);

  ExpectEverySoundCallHarmless();

  // No such driver: the audio subsystem cannot start, the rest of the kit can.
  const ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  const sound_test::KitSession session;
  ASSERT_EQ(KitInit(), 0);
  ExpectEverySoundCallHarmless();

  ScanBgm();
  LoadSoundEffects();
  EXPECT_EQ(bgmList.bgmCount, 2);  // the files are there; their loads fail
  EXPECT_EQ(bgmList.entries[0], -1);
  EXPECT_EQ(bgmList.entries[1], -1);
  EXPECT_EQ(soundBank.blowhit, -1);
  PlayEffect(soundBank.blowhit);
  PlayBgm(0);
  StopAllBgm();
  FreeBgm();
  EXPECT_EQ(KitEnd(), 0);
}
}  // namespace
