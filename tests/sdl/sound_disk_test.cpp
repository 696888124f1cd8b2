#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/platform.h"
#include "tests/sdl/sound_test_support.h"

namespace {
using sound_test::ScopedEnv;
using sound_test::ScratchFolder;
using sound_test::WriteSquareWav;

struct Burst {
  size_t first;   // frame index
  size_t length;  // frames from the first to the last loud frame
  int peak;
};

// Loud stretches of the left channel, split where it is silent for over 10 ms.
std::vector<Burst> FindBursts(const std::vector<int16_t>& samples, int rate) {
  std::vector<Burst> bursts;
  const size_t gap = static_cast<size_t>(rate / 100);
  size_t lastLoud = 0;
  for (size_t frame = 0; frame * 2 < samples.size(); ++frame) {
    const int s = std::abs(samples[frame * 2]);
    if (s == 0) continue;
    if (bursts.empty() || frame - lastLoud > gap) bursts.push_back({frame, 0, 0});
    Burst& b = bursts.back();
    b.length = frame - b.first + 1;
    b.peak = std::max(b.peak, s);
    lastLoud = frame;
  }
  return bursts;
}

// The disk driver writes the mixed output to a file in real time: what is in
// it is what a player would have heard.
TEST(SoundOutput, PlayedEffectIsHeardAtItsVolumeAndSilenceElsewhere) {
  ScratchFolder folder;
  const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnv file("SDL_DISKAUDIOFILE", (folder.path() / "out.raw").string());
  WriteSquareWav("beep.wav", 44100, 200, 8000);
  const sound_test::KitSession session;
  ASSERT_EQ(KitInit(), 0);
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  ASSERT_EQ(format, AUDIO_S16LSB);
  ASSERT_EQ(channels, 2);
  SetSoundLoadMode(0);
  const KitHandle beep = LoadSoundFile("beep.wav", 3, -1);
  ASSERT_NE(beep, -1);

  SDL_Delay(300);
  ASSERT_EQ(PlaySoundHandle(beep, 1, 1), 0);
  SDL_Delay(500);
  ASSERT_EQ(SetSoundVolume(64, beep), 0);
  ASSERT_EQ(PlaySoundHandle(beep, 1, 1), 0);
  SDL_Delay(500);
  ASSERT_EQ(KitEnd(), 0);

  std::ifstream in(folder.path() / "out.raw", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GT(samples.size(), static_cast<size_t>(rate));  // over half a second of stereo

  const std::vector<Burst> bursts = FindBursts(samples, rate);
  ASSERT_EQ(bursts.size(), 2U);
  // Nothing before the first play, which came about 300 ms in.
  EXPECT_GT(bursts[0].first, static_cast<size_t>(rate / 10));
  // Each play lasts the 200 ms of its file, and the two are apart.
  const double tolerance = rate * 0.01;
  for (const Burst& b : bursts) EXPECT_NEAR(static_cast<double>(b.length), rate * 0.2, tolerance);
  EXPECT_GT(bursts[1].first, bursts[0].first + bursts[0].length + static_cast<size_t>(rate / 10));
  // Full volume passes the samples through; volume 64 (-6 dB) halves them.
  EXPECT_EQ(bursts[0].peak, 8000);
  EXPECT_EQ(bursts[1].peak, 4000);
  // And silence after the second play, to the end of the output.
  EXPECT_LT(bursts[1].first + bursts[1].length + static_cast<size_t>(rate / 10),
            samples.size() / 2);
}
}  // namespace
