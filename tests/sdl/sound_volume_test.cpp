/*
 * Checks the volume conversions against a table: a volume is clamped to 0..255 and turned into a
 * level in hundredths of a decibel, and that level becomes a mixer volume in 0..128 and a linear
 * gain.
 */
#include "platform/sdl/sound_volume.h"

#include <gtest/gtest.h>

TEST(SoundVolume, LevelAndMixerGainFollowTheDecibelRule) {
  struct Case {
    int volume;
    int32_t centibels;
    int mixerVolume;
  };
  // clang-format off
  const Case cases[] = {
      // volume  level   mixer (0..128)
      {  255,        0,  128},
      {  300,        0,  128},  // above 255 counts as 255
      {   64,     -600,   64},  // -6.00 dB
      {   12,    -1327,   28},  // -13.27 dB
      {    1,    -2406,    8},
      {    0,   -10000,    0},  // silence
      {   -5,   -10000,    0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(VolumeToCentibels(c.volume), c.centibels);
    EXPECT_EQ(CentibelsToMixerVolume(VolumeToCentibels(c.volume)), c.mixerVolume);
  }
  // The gain is 10 to the power level/2000, so -600 gives 0.501187; 128 times that rounds to the
  // table's mixer volume of 64.
  EXPECT_NEAR(CentibelsToGain(-600), 0.501187, 1e-6);
  EXPECT_NEAR(CentibelsToGain(-1327), 0.217020, 1e-6);
  EXPECT_DOUBLE_EQ(CentibelsToGain(0), 1.0);
}
