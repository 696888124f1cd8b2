// PLACEHOLDER until the music lands.
#include "audio/bgm.h"

BgmList bgmList;
void ScanBgm() {}
void PlayBgm(int32_t) {}
void StopAllBgm() {}
void FreeBgm() {}
