/*
 * Holds the global SoundBank and fills it from the files in sound/se. kEffectFiles pairs each path
 * with the handle it writes. LoadSoundEffects loads the files in that order, then turns the hit
 * and guard sounds down. Until it runs, every handle keeps the kNoHandle value set by
 * EmptySoundBank.
 */
#include "audio/sound_bank.h"

#include <iterator>

#include "platform/platform.h"

SoundBank EmptySoundBank() {
  // The bank has no initializer, so each of the 22 handles must be set here by name.
  SoundBank bank;
  for (KitHandle& h : bank.roundCall) h = kNoHandle;
  bank.assulthit = bank.blowhit = bank.bluewin = bank.doubleKO = bank.fight = kNoHandle;
  bank.great = bank.guard = bank.KO = bank.lowhit = bank.perfect = kNoHandle;
  bank.redwin = bank.sweephit = bank.timeup = kNoHandle;
  return bank;
}

// kEffectFiles and kQuietEffects hold pointers into this object, so loading writes the handles in
// place.
SoundBank soundBank = EmptySoundBank();

void PlayEffect(KitHandle effect) { PlaySoundHandle(effect, 1, 1); }

namespace {
struct EffectFile {
  const char* path;
  // Points into soundBank, so each table entry is tied to that one object.
  KitHandle* handle;
};

// The files in the order they are loaded, each with the field it fills.
// clang-format off
const EffectFile kEffectFiles[] = {
    {"sound/se/assulthit.wav",  &soundBank.assulthit},
    {"sound/se/blowhit.wav",    &soundBank.blowhit},
    {"sound/se/doubleKO.wav",   &soundBank.doubleKO},
    {"sound/se/fight.wav",      &soundBank.fight},
    {"sound/se/great.wav",      &soundBank.great},
    {"sound/se/guard.wav",      &soundBank.guard},
    {"sound/se/finalround.wav", &soundBank.roundCall[0]},
    {"sound/se/KO.wav",         &soundBank.KO},
    {"sound/se/lowhit.wav",     &soundBank.lowhit},
    {"sound/se/sweephit.wav",   &soundBank.sweephit},
    {"sound/se/perfect.wav",    &soundBank.perfect},
    {"sound/se/round1.wav",     &soundBank.roundCall[1]},
    {"sound/se/round2.wav",     &soundBank.roundCall[2]},
    {"sound/se/round3.wav",     &soundBank.roundCall[3]},
    {"sound/se/round4.wav",     &soundBank.roundCall[4]},
    {"sound/se/round5.wav",     &soundBank.roundCall[5]},
    {"sound/se/round6.wav",     &soundBank.roundCall[6]},
    {"sound/se/round7.wav",     &soundBank.roundCall[7]},
    {"sound/se/round8.wav",     &soundBank.roundCall[8]},
    {"sound/se/redwin.wav",     &soundBank.redwin},
    {"sound/se/bluewin.wav",    &soundBank.bluewin},
    {"sound/se/timeup.wav",     &soundBank.timeup},
};
// clang-format on
static_assert(std::size(kEffectFiles) == sizeof(SoundBank) / sizeof(KitHandle),
              "one file per SoundBank handle");

// Hits and guards sit below the announcer's full-volume calls (-6 dB).
constexpr int kHitVolume = 64;
// Only these five are turned down; the announcer's calls keep the volume they were loaded with.
KitHandle* const kQuietEffects[] = {&soundBank.blowhit, &soundBank.assulthit, &soundBank.lowhit,
                                    &soundBank.sweephit, &soundBank.guard};
}  // namespace

void LoadSoundEffects() {
  SetSoundLoadMode(0);
  // The paths are relative, so loading depends on the working folder.
  for (const EffectFile& file : kEffectFiles) *file.handle = LoadSoundFile(file.path, 3, kNoHandle);
  // Runs after every load, so each volume is set on the handle that was just loaded.
  for (KitHandle* effect : kQuietEffects) SetSoundVolume(kHitVolume, *effect);
}
