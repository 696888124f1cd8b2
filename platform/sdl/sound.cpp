// PLACEHOLDER until the sound operations land: the game is silent.
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

void StartSound() {}
void StopSound() {}
void DestroySoundObject(void*) {}
int SetSoundLoadMode(int mode) { return mode > 3 ? -1 : 0; }
KitHandle LoadSoundFile(const char*, int, KitHandle) { return kNoHandle; }
int SetSoundVolume(int, KitHandle) { return -1; }
int PlaySoundHandle(KitHandle, int, int) { return -1; }
int StopSoundHandle(KitHandle) { return -1; }
