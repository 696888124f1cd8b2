#pragma once
#include <cstdint>

#include "common/types.h"
#include "match/match_state.h"

inline constexpr int kStageCount = 8;
inline constexpr int kStageSlots = 40;

struct StageLayers {
  bool present;
  KitHandle slots[kStageSlots];  // stage * 4 + layer
};
extern StageLayers stageLayers;

void LoadStageLayers();
void FreeStageLayers();
void DrawStageBackground(const MatchState& match);

// Where the right-hand copy of scrolled layer 1..3 is drawn: 0..639.
int32_t LayerOffset(double scroll, int layer);
