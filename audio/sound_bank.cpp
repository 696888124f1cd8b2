#include "audio/sound_bank.h"

#include "platform/platform.h"

SoundBank EmptySoundBank() {
  SoundBank bank;
  for (KitHandle& h : bank.roundCall) h = kNoHandle;
  bank.assulthit = bank.blowhit = bank.bluewin = bank.doubleKO = bank.fight = kNoHandle;
  bank.great = bank.guard = bank.KO = bank.lowhit = bank.perfect = kNoHandle;
  bank.redwin = bank.sweephit = bank.timeup = kNoHandle;
  return bank;
}

SoundBank soundBank = EmptySoundBank();

void PlayEffect(KitHandle effect) { PlaySoundHandle(effect, 1, 1); }

// PLACEHOLDER until the effects land.
void LoadSoundEffects() {}
