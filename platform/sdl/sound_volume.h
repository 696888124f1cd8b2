#pragma once
// The kit's volume rule: a 0..255 volume becomes a level in hundredths of a
// decibel, and the level a gain on the mixer's 0..128 scale. Pure, so that
// tests can check the numbers without a sound device.
#include <cmath>
#include <cstdint>

inline constexpr int32_t kSilentCentibels = -10000;
inline constexpr int kMixerFullVolume = 128;

inline int32_t VolumeToCentibels(int volume) {
  if (volume <= 0) return kSilentCentibels;
  if (volume > 255) volume = 255;
  const double level = std::trunc(1000.0 * std::log10(volume / 255.0));
  return level < kSilentCentibels ? kSilentCentibels : static_cast<int32_t>(level);
}

// Linear amplitude factor of a level: 10^(dB / 20) with dB = centibels / 100.
inline double CentibelsToGain(int32_t centibels) { return std::pow(10.0, centibels / 2000.0); }

// The gain rounded onto the mixer's 0..128 volume scale.
inline int CentibelsToMixerVolume(int32_t centibels) {
  return static_cast<int>(std::lround(CentibelsToGain(centibels) * kMixerFullVolume));
}
