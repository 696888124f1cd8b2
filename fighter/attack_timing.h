#pragma once
#include <cstdint>

#include "fighter/fighter_record.h"

// When an attack's blow goes out, when presses start to queue the next attack,
// and when it ends. The sprites follow the same frames.
struct AttackTiming {
  int32_t activeFrame;  // the pending attack is posted on this frame
  int32_t bufferFrom;   // presses from here on queue the next attack
  int32_t endFrame;     // the attack gives way to stance or the queued attack
};

// clang-format off
inline constexpr AttackTiming kAttackTimings[] = {
  //            active  buffer  end
  /* Blow    */ {  10,    26,    36 },
  /* Assult  */ {  18,    56,    66 },
  /* LowKick */ {  10,    38,    48 },
  /* Sweep   */ {  24,    80,    90 },
};
// clang-format on
static_assert(sizeof kAttackTimings / sizeof kAttackTimings[0] == kAttackCount);

inline constexpr const AttackTiming& TimingOf(AttackIndex attack) {
  return kAttackTimings[static_cast<int32_t>(attack)];
}

// Presses in a guard or reel's last ten frames are kept for when it ends; its
// last picture covers the same ten frames.
inline constexpr int32_t kReelBufferFrames = 10;
