/*
 * Declares the music list that ScanBgm fills: up to 50 handles, of which bgmCount are in use.
 */
#pragma once
#include <cstdint>

#include "common/types.h"

inline constexpr int kMaxBgm = 50;

struct BgmList {
  bool present;
  KitHandle entries[kMaxBgm];
  int32_t bgmCount;
};
extern BgmList bgmList;

void ScanBgm();
void PlayBgm(int32_t index);
void StopAllBgm();
void FreeBgm();
