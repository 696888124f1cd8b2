#pragma once
#include "cpu/cpu_player.h"

// A person reacts in about 15 frames: level 3 is a fair human, level 1 a
// sleepy one, level 5 sharper than most.
// clang-format off
inline constexpr CpuLevel kCpuLevels[] = {
  //         delay  respond  misjudge  counter  attack
  /* 1 */ {   20,     40,      45,       10,      2 },
  /* 2 */ {   16,     70,      25,       40,      4 },
  /* 3 */ {   12,     80,      15,       60,      4 },
  /* 4 */ {    9,     90,       8,       80,      4 },
  /* 5 */ {    6,     97,       3,       95,      5 },
};
// clang-format on
static_assert(sizeof kCpuLevels / sizeof kCpuLevels[0] == kCpuMaxLevel);
