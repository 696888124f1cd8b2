#pragma once
#include <cstdint>

// The sound effects, by the stems of their files.
enum class SoundEffect : int32_t {
  finalround, round1, round2, round3, round4, round5, round6, round7, round8,
  assulthit, blowhit, bluewin, doubleKO, fight, great, guard, KO, lowhit, perfect, redwin,
  sweephit, timeup,
};
inline constexpr int kSoundEffectCount = 22;

enum class EventKind : int32_t {
  Effect,      // value: the SoundEffect started
  MusicStart,  // value: the music entry started, looping
  MusicStop,   // all music stops
};

struct GameEvent {
  EventKind kind;
  int32_t value;
};

// What one frame of the rules asked to be heard, in the order it asked.
struct FrameEvents {
  static constexpr int kCapacity = 16;
  GameEvent list[kCapacity];
  int32_t count;
};

// A frame asks for a handful at most (two blows, a call-out, the music); past
// the capacity further events are dropped rather than written out of bounds.
inline void Emit(FrameEvents& events, EventKind kind, int32_t value) {
  if (events.count < 0 || events.count >= FrameEvents::kCapacity) return;
  events.list[events.count++] = GameEvent{kind, value};
}

inline void EmitEffect(FrameEvents& events, SoundEffect effect) {
  Emit(events, EventKind::Effect, static_cast<int32_t>(effect));
}
