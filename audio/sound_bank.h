#pragma once
#include "common/types.h"

// The 22 sound effects, decoded into memory at start-up and never freed by
// the game (KitEnd releases them). -1 is an effect that failed to load.
struct SoundBank {
  KitHandle roundCall[9];  // 0: final round; 1..8: round 1..8
  KitHandle assulthit;
  KitHandle blowhit;
  KitHandle bluewin;
  KitHandle doubleKO;
  KitHandle fight;
  KitHandle great;
  KitHandle guard;
  KitHandle KO;
  KitHandle lowhit;
  KitHandle perfect;
  KitHandle redwin;
  KitHandle sweephit;
  KitHandle timeup;
};

extern SoundBank soundBank;

// Every handle -1: what the bank holds before LoadSoundEffects.
SoundBank EmptySoundBank();

// Plays one effect once, in the background, from its beginning.
void PlayEffect(KitHandle effect);

// Loads the 22 effects into memory and sets the hit and guard volumes.
void LoadSoundEffects();
