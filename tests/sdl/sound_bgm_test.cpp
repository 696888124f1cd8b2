/*
 * Runs start-up of music and effects on SDL's dummy audio driver. It then checks what
 * InspectSoundVoices reports for each handle, that PlayBgm and PlayEffect start playback, and that
 * FreeBgm and KitEnd release the handles.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/bgm.h"
#include "audio/sound_bank.h"
#include "platform/platform.h"
#include "platform/sdl/sound_voices.h"
#include "tests/sdl/sound_test_support.h"

namespace {
namespace fs = std::filesystem;
using sound_test::FixturePath;
using sound_test::ScopedEnv;
using sound_test::ScratchFolder;
using sound_test::WriteSquareWav;
using sound_test::WriteText;

// Start-up as the game does it (music, then effects) on real files and decoders.
TEST(SoundStartUp, MusicIsStreamedEffectsAreInMemoryAndBrokenFilesKeepTheirPlace) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ScratchFolder folder;
  fs::create_directories("sound/bgm");
  fs::create_directories("sound/se");
  fs::copy_file(FixturePath("tone.mp3"), "sound/bgm/a.mp3");
  // 4096 bytes of 'x' do not decode. The file still keeps index 1, with handle -1, and still
  // counts in bgmCount.
  WriteText("sound/bgm/broken.mp3", std::string(4096, 'x'));
  // The upper-case extension is still picked up, as the count of 3 shows.
  fs::copy_file(FixturePath("tone.ogg"), "sound/bgm/b.OGG");
  WriteSquareWav("sound/se/blowhit.wav", 44100, 100, 3000);
  WriteSquareWav("sound/se/fight.wav", 44100, 100, 3000);
  const sound_test::KitSession session;
  ASSERT_EQ(KitInit(), 0);

  ScanBgm();
  LoadSoundEffects();

  ASSERT_EQ(bgmList.bgmCount, 3);
  EXPECT_EQ(bgmList.entries[1], -1);
  for (int i : {0, 2}) {
    const SoundVoices v = InspectSoundVoices(bgmList.entries[i]);
    EXPECT_TRUE(v.valid && v.streamed) << i;
    EXPECT_EQ(v.mixerVolume, 28) << i;  // volume 12
  }
  const SoundVoices blow = InspectSoundVoices(soundBank.blowhit);
  EXPECT_TRUE(blow.valid && !blow.streamed);
  EXPECT_EQ(blow.mixerVolume, 64);  // volume 64
  EXPECT_EQ(InspectSoundVoices(soundBank.fight).mixerVolume, 128);
  // No guard.wav was written, so that effect's handle stays -1.
  EXPECT_EQ(soundBank.guard, -1);

  PlayBgm(0);
  EXPECT_TRUE(SoundStreamPlaying(bgmList.entries[0]));
  PlayEffect(soundBank.blowhit);
  EXPECT_TRUE(SoundChannelPlaying(blow.channels[0]));
  PlayBgm(2);
  EXPECT_TRUE(SoundStreamPlaying(bgmList.entries[2]));
  StopAllBgm();
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // The handle is copied out before FreeBgm so that it can be checked afterwards.
  const KitHandle track = bgmList.entries[0];
  FreeBgm();
  EXPECT_FALSE(InspectSoundVoices(track).valid);
  EXPECT_EQ(KitEnd(), 0);
  // KitEnd also releases the effects that LoadSoundEffects loaded.
  EXPECT_FALSE(InspectSoundVoices(soundBank.blowhit).valid);
}
}  // namespace
