#pragma once
// The voice bookkeeping of the sound layer, readable by tests: an in-memory
// sound owns kSoundVoices mixer channels and plays on them in turn.
#include "common/types.h"

inline constexpr int kSoundVoices = 3;

struct SoundVoices {
  bool valid;                  // false for an invalid, freed or non-sound handle
  bool streamed;               // streamed sounds play on the music stream, not on channels
  int channels[kSoundVoices];  // -1 for a streamed sound
  int nextVoice;               // index into channels of the next play
  int mixerVolume;             // 0..128, applied to every voice and to later plays
};

SoundVoices InspectSoundVoices(KitHandle sound);
// Whether the mixer is sounding the given channel right now.
bool SoundChannelPlaying(int channel);
// Whether the handle is the streamed sound now playing.
bool SoundStreamPlaying(KitHandle sound);
