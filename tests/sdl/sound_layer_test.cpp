#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sound_voices.h"
#include "tests/sdl/sound_test_support.h"

namespace {
using sound_test::FixturePath;
using sound_test::ScopedEnv;
using sound_test::ScratchFolder;
using sound_test::WriteSquareWav;
using sound_test::WriteText;

// Channels whose play was cut off or ended, in order, as the mixer reports them.
std::vector<int> finishedChannels;
void RecordFinished(int channel) { finishedChannels.push_back(channel); }

class SoundLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(KitInit(), 0);
    ASSERT_TRUE(Mix_QuerySpec(nullptr, nullptr, nullptr)) << "no audio device opened";
    finishedChannels.clear();
    Mix_ChannelFinished(RecordFinished);
    WriteSquareWav("long.wav", 44100, 2000, 4000);
    SetSoundLoadMode(0);
  }
  void TearDown() override {
    Mix_ChannelFinished(nullptr);
    KitEnd();
  }
  // These tests need a device that opens on any machine.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  ScratchFolder folder;
};

std::set<int> ChannelsOf(KitHandle h) {
  const SoundVoices v = InspectSoundVoices(h);
  return {v.channels, v.channels + kSoundVoices};
}

TEST_F(SoundLayer, FourthPlayOfOneEffectRestartsItsFirstVoice) {
  const KitHandle effect = LoadSoundFile("long.wav", 3, -1);
  ASSERT_NE(effect, -1);
  const SoundVoices voices = InspectSoundVoices(effect);
  ASSERT_TRUE(voices.valid);
  ASSERT_FALSE(voices.streamed);
  EXPECT_EQ(ChannelsOf(effect).size(), 3U);

  for (int play = 0; play < 3; ++play) {
    EXPECT_EQ(InspectSoundVoices(effect).nextVoice, play);
    ASSERT_EQ(PlaySoundHandle(effect, 1, 1), 0);
  }
  for (int channel : voices.channels) EXPECT_TRUE(SoundChannelPlaying(channel));
  EXPECT_TRUE(finishedChannels.empty()) << "three plays overlap without cutting any off";

  EXPECT_EQ(InspectSoundVoices(effect).nextVoice, 0);
  ASSERT_EQ(PlaySoundHandle(effect, 1, 1), 0);
  EXPECT_EQ(finishedChannels, std::vector<int>{voices.channels[0]});
  for (int channel : voices.channels) EXPECT_TRUE(SoundChannelPlaying(channel));
  EXPECT_EQ(InspectSoundVoices(effect).nextVoice, 1);
}

TEST_F(SoundLayer, DifferentEffectsNeverShareOrStealChannels) {
  const KitHandle a = LoadSoundFile("long.wav", 3, -1);
  const KitHandle b = LoadSoundFile("long.wav", 3, -1);
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  std::set<int> all = ChannelsOf(a);
  all.merge(ChannelsOf(b));
  EXPECT_EQ(all.size(), 6U);

  for (int i = 0; i < 3; ++i) PlaySoundHandle(a, 1, 1);
  for (int i = 0; i < 5; ++i) PlaySoundHandle(b, 1, 1);
  for (int channel : ChannelsOf(a)) {
    EXPECT_TRUE(SoundChannelPlaying(channel));
    EXPECT_EQ(std::count(finishedChannels.begin(), finishedChannels.end(), channel), 0);
  }

  // Stopping one effect leaves the other sounding.
  EXPECT_EQ(StopSoundHandle(b), 0);
  for (int channel : ChannelsOf(b)) EXPECT_FALSE(SoundChannelPlaying(channel));
  for (int channel : ChannelsOf(a)) EXPECT_TRUE(SoundChannelPlaying(channel));

  // A freed effect hands its channels on, still apart from the live one's.
  const std::set<int> channelsOfA = ChannelsOf(a);
  EXPECT_EQ(DeleteImage(a, 0), 0);
  for (int channel : channelsOfA) EXPECT_FALSE(SoundChannelPlaying(channel));
  const KitHandle c = LoadSoundFile("long.wav", 3, -1);
  ASSERT_NE(c, -1);
  std::set<int> live = ChannelsOf(b);
  live.merge(ChannelsOf(c));
  EXPECT_EQ(live.size(), 6U);
}

TEST_F(SoundLayer, InvalidHandlesAreRefusedWithoutEffect) {
  const KitHandle effect = LoadSoundFile("long.wav", 3, -1);
  ASSERT_NE(effect, -1);
  const KitHandle freed = LoadSoundFile("long.wav", 3, -1);
  ASSERT_EQ(DeleteImage(freed, 0), 0);
  for (KitHandle bad : {-1, freed, 12345}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(SetSoundVolume(64, bad), -1);
    EXPECT_EQ(PlaySoundHandle(bad, 1, 1), -1);
    EXPECT_EQ(StopSoundHandle(bad), -1);
    EXPECT_EQ(DeleteImage(bad, 0), -1);
  }
  // Play type 0 would wait until the end; the game never asks for it.
  EXPECT_EQ(PlaySoundHandle(effect, 0, 1), -1);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundLayer, LoadModeDecidesMemoryOrStreamAndRefusesUnknownModes) {
  struct Case {
    int mode;
    int result;
    bool streamedAfter;
  };
  // Each row runs after the previous one: a refused mode keeps the last one.
  const Case cases[] = {{0, 0, false},   {3, 0, true}, {4, -1, true}, {1, 0, false},
                        {99, -1, false}, {3, 0, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(SetSoundLoadMode(c.mode), c.result);
    const KitHandle h = LoadSoundFile(FixturePath("tone.ogg").c_str(), 3, -1);
    ASSERT_NE(h, -1);
    EXPECT_EQ(InspectSoundVoices(h).streamed, c.streamedAfter);
    DeleteImage(h, 0);
  }
}

TEST_F(SoundLayer, LoadsEveryFormatAndRefusesMissingOrBrokenFiles) {
  WriteText("broken.wav", "RIFF but not really a wave file");
  WriteText("broken.mp3", std::string(4096, 'x'));
  WriteText("broken.ogg", "OggS and then nothing sensible");
  struct Case {
    int mode;
    std::string path;
    bool loads;
  };
  const Case cases[] = {
      {0, "long.wav", true},
      {0, FixturePath("tone.mp3").string(), true},
      {0, FixturePath("tone.ogg").string(), true},
      {3, "long.wav", true},
      {3, FixturePath("tone.mp3").string(), true},
      {3, FixturePath("tone.ogg").string(), true},
      {0, "missing.wav", false},
      {3, "missing.ogg", false},
      {0, "broken.wav", false},
      {3, "broken.mp3", false},
      {3, "broken.ogg", false},
      {0, ".", false},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " in mode " + std::to_string(c.mode));
    SetSoundLoadMode(c.mode);
    const KitHandle h = LoadSoundFile(c.path.c_str(), 3, -1);
    EXPECT_EQ(h != -1, c.loads);
    if (h != -1) {
      EXPECT_EQ(PlaySoundHandle(h, 1, 1), 0);
    }
    DeleteImage(h, 0);
  }
}

// The largest single block SDL was asked for while a tracker is installed.
size_t largestRequest = 0;
SDL_malloc_func realMalloc;
SDL_calloc_func realCalloc;
SDL_realloc_func realRealloc;
SDL_free_func realFree;
void* TrackedMalloc(size_t n) {
  largestRequest = std::max(largestRequest, n);
  return realMalloc(n);
}
void* TrackedCalloc(size_t count, size_t n) {
  largestRequest = std::max(largestRequest, count * n);
  return realCalloc(count, n);
}
void* TrackedRealloc(void* p, size_t n) {
  largestRequest = std::max(largestRequest, n);
  return realRealloc(p, n);
}

// Writes a WAV whose header is sound but whose data chunk claims `claimed`
// bytes, followed by only `present` bytes of samples; with or without the
// RIFF header, which the decoder does without.
void WriteWavClaiming(const char* path, uint32_t claimed, uint32_t present, bool riff = true) {
  std::string wav = std::string("RIFF") + std::string(4, '\0') + "WAVEfmt ";
  const uint8_t fmt[] = {16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
  wav.append(reinterpret_cast<const char*>(fmt), sizeof fmt);
  wav += "data";
  for (int i = 0; i < 4; ++i) wav += static_cast<char>(claimed >> (8 * i) & 0xFFU);
  wav.append(present, '\x10');
  const auto riffLength = static_cast<uint32_t>(wav.size() - 8);
  for (int i = 0; i < 4; ++i)
    wav[static_cast<size_t>(4 + i)] = static_cast<char>(riffLength >> (8 * i) & 0xFFU);
  WriteText(path, riff ? wav : wav.substr(8));
}

// A hundred-byte file must not make the decoder reserve gigabytes: what a WAV
// chunk claims is checked before decoding. A short file that claims a sane
// length still loads what is there.
TEST_F(SoundLayer, AWavClaimingAGiantChunkIsRefusedWithoutAskingForTheMemory) {
  WriteWavClaiming("giant.wav", 0x7E00FFFFU, 64);
  WriteWavClaiming("giant_bare.wav", 0xFFFFFFFFU, 64, false);
  WriteWavClaiming("short.wav", 176400, 4000);
  struct Case {
    const char* path;
    bool loads;
  };
  const Case cases[] = {{"giant.wav", false}, {"giant_bare.wav", false}, {"short.wav", true}};
  SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    largestRequest = 0;
    ASSERT_EQ(SDL_SetMemoryFunctions(TrackedMalloc, TrackedCalloc, TrackedRealloc, realFree), 0);
    const KitHandle h = LoadSoundFile(c.path, 3, -1);
    SDL_SetMemoryFunctions(realMalloc, realCalloc, realRealloc, realFree);
    EXPECT_EQ(h != -1, c.loads);
    EXPECT_LT(largestRequest, size_t{64} << 20);
    DeleteImage(h, 0);
  }
}

TEST_F(SoundLayer, VolumeReachesEveryVoiceAndLaterPlays) {
  const KitHandle effect = LoadSoundFile("long.wav", 3, -1);
  ASSERT_NE(effect, -1);
  PlaySoundHandle(effect, 1, 1);
  ASSERT_EQ(SetSoundVolume(64, effect), 0);
  const SoundVoices v = InspectSoundVoices(effect);
  EXPECT_EQ(v.mixerVolume, 64);
  for (int channel : v.channels) EXPECT_EQ(Mix_Volume(channel, -1), 64);
  PlaySoundHandle(effect, 1, 1);
  EXPECT_EQ(Mix_Volume(v.channels[1], -1), 64);
}

TEST_F(SoundLayer, StreamedSoundRewindsLoopsAndStopsOnlyItself) {
  SetSoundLoadMode(3);
  const KitHandle first = LoadSoundFile(FixturePath("tone.ogg").c_str(), 3, -1);
  const KitHandle second = LoadSoundFile(FixturePath("tone.mp3").c_str(), 3, -1);
  ASSERT_NE(first, -1);
  ASSERT_NE(second, -1);
  EXPECT_TRUE(InspectSoundVoices(first).streamed);
  ASSERT_EQ(SetSoundVolume(12, first), 0);

  ASSERT_EQ(PlaySoundHandle(first, 3, 1), 0);
  EXPECT_TRUE(SoundStreamPlaying(first));
  EXPECT_EQ(Mix_VolumeMusic(-1), 28);  // -13.27 dB
  // Playing it again, before its 0.3 s are over, starts it from the beginning.
  SDL_Delay(150);
  const double before = Mix_GetMusicPosition(nullptr);
  ASSERT_EQ(PlaySoundHandle(first, 3, 1), 0);
  const double after = Mix_GetMusicPosition(nullptr);
  EXPECT_GT(before, 0.05);
  EXPECT_LT(before, 0.3);
  EXPECT_LT(after, 0.03);
  // Still going well past its end: it loops.
  SDL_Delay(450);
  EXPECT_TRUE(SoundStreamPlaying(first));

  ASSERT_EQ(PlaySoundHandle(second, 1, 1), 0);
  EXPECT_FALSE(SoundStreamPlaying(first));
  EXPECT_TRUE(SoundStreamPlaying(second));
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
  // Stopping a track that is not the one playing leaves the music alone.
  EXPECT_EQ(StopSoundHandle(first), 0);
  EXPECT_TRUE(SoundStreamPlaying(second));
  EXPECT_EQ(StopSoundHandle(second), 0);
  EXPECT_FALSE(SoundStreamPlaying(second));

  // Freeing the playing track silences it first.
  PlaySoundHandle(first, 3, 1);
  EXPECT_EQ(DeleteImage(first, 0), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}
}  // namespace
