#pragma once
#include "audio/sound_bank.h"
#include "common/events.h"

// The loaded effect that plays for a SoundEffect; -1 when it failed to load.
KitHandle EffectHandle(const SoundBank& bank, SoundEffect effect);

// Plays what one frame of the rules asked to be heard, in its order: effects
// once from their start, a music entry looping, or all music stopped.
void PresentEvents(const FrameEvents& events);
