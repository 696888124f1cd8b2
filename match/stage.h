#pragma once
#include "common/types.h"

inline constexpr int kStageCount = 8;
inline constexpr int kStageSlots = 40;

struct StageLayers {
  bool present;
  KitHandle slots[kStageSlots];  // stage * 4 + layer
};
extern StageLayers stageLayers;

void LoadStageLayers();
void FreeStageLayers();
void DrawStageBackground();
