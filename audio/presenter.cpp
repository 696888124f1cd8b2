/*
 * Turns one frame's events into sound. Each SoundEffect value maps to a SoundBank handle: round
 * calls by array index, and the other effects through a member-pointer table in enum order. Music
 * events go to the music list.
 */
#include "audio/presenter.h"

#include "audio/bgm.h"

namespace {
using E = SoundEffect;

// clang-format off
constexpr KitHandle SoundBank::*kNamedEffects[] = {
  /* assulthit */ &SoundBank::assulthit,
  /* blowhit   */ &SoundBank::blowhit,
  /* bluewin   */ &SoundBank::bluewin,
  /* doubleKO  */ &SoundBank::doubleKO,
  /* fight     */ &SoundBank::fight,
  /* great     */ &SoundBank::great,
  /* guard     */ &SoundBank::guard,
  /* KO        */ &SoundBank::KO,
  /* lowhit    */ &SoundBank::lowhit,
  /* perfect   */ &SoundBank::perfect,
  /* redwin    */ &SoundBank::redwin,
  /* sweephit  */ &SoundBank::sweephit,
  /* timeup    */ &SoundBank::timeup,
};
// clang-format on
static_assert(sizeof kNamedEffects / sizeof kNamedEffects[0] ==
              kSoundEffectCount - static_cast<int>(E::assulthit));
}  // namespace

// roundCall is indexed by the enum value itself, so finalround must be 0 and round8 must be 8. The
// named effects are chosen by their offset from assulthit, so kNamedEffects must list them in the
// enum's order.
KitHandle EffectHandle(const SoundBank& bank, SoundEffect effect) {
  const auto i = static_cast<int32_t>(effect);
  // The round calls sit in one array: 0 the final round, then rounds 1..8.
  if (i >= static_cast<int32_t>(E::finalround) && i <= static_cast<int32_t>(E::round8))
    return bank.roundCall[i];
  if (i > static_cast<int32_t>(E::round8) && i < kSoundEffectCount)
    return bank.*kNamedEffects[i - static_cast<int32_t>(E::assulthit)];
  // Values outside the enum give kNoHandle instead of reading past either array.
  return kNoHandle;
}

void PresentEvents(const FrameEvents& events) {
  // A count larger than kCapacity is clamped, so an overfull list is never read past its storage.
  for (int32_t i = 0; i < events.count && i < FrameEvents::kCapacity; ++i) {
    const GameEvent& event = events.list[i];
    switch (event.kind) {
      case EventKind::Effect:
        PlayEffect(EffectHandle(soundBank, static_cast<SoundEffect>(event.value)));
        break;
      case EventKind::MusicStart: PlayBgm(event.value); break;
      case EventKind::MusicStop: StopAllBgm(); break;
    }
  }
}
