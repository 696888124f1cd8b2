/*
 * Loads, frees and draws stage backgrounds. Each of the eight stages has up to four layer images,
 * held in stageLayers.slots at stage * 4 + layer; a layer the table leaves out stays kNoHandle.
 * Layer 0 is drawn fixed. Layers 1 to 3 are each drawn twice, side by side, at an offset taken
 * from the shared scroll value, so the 640-wide image wraps around as the view moves.
 */
#include "match/stage.h"

#include <cstdio>

#include "platform/platform.h"

StageLayers stageLayers;

namespace {
constexpr int kLayers = 4;

struct StageRow {
  const char* stem;
  bool hasLayer[kLayers];
};

// clang-format off
constexpr StageRow kStages[kStageCount] = {
  //  stem          layer 0  1     2      3
  { "sabaku",    { true,  true, true,  true } },
  { "sougen",    { true,  true, true,  true } },
  { "umi",       { true,  true, true,  true } },
  { "yakei",     { true,  true, true,  true } },
  { "mori",      { false, true, true,  true } },
  { "black",     { false, true, true,  true } },
  { "iwayama",   { false, true, false, true } },
  { "hoshizora", { true,  true, true,  true } },
};
// clang-format on

// Layers 1..3 slide at 1, 3 and 10 times the common scroll.
constexpr double kLayerSpeed[kLayers] = {0.0, 1.0, 3.0, 10.0};

KitHandle Layer(int32_t stage, int layer) {
  // An unloaded set or an out-of-range stage gives kNoHandle. The layer is not checked here; both
  // callers pass 0..3.
  if (!stageLayers.present || stage < 0 || stage >= kStageCount) return kNoHandle;
  return stageLayers.slots[stage * kLayers + layer];
}
}  // namespace

int32_t LayerOffset(double scroll, int layer) {
  // Truncating the double product, not rounding it, is what places the layers.
  const int32_t offset = (640 + static_cast<int32_t>(scroll * kLayerSpeed[layer])) % 640;
  return offset < 0 ? offset + 640 : offset;
}

void LoadStageLayers() {
  stageLayers.present = true;
  for (KitHandle& h : stageLayers.slots) h = kNoHandle;
  for (int stage = 0; stage < kStageCount; ++stage)
    for (int layer = 0; layer < kLayers; ++layer) {
      if (!kStages[stage].hasLayer[layer]) continue;
      char path[96];
      std::snprintf(path, sizeof path, "image/stage/%s_layer%d.png", kStages[stage].stem, layer);
      // Each path is built from the stage's stem and the layer number. The image is loaded once,
      // here, and FreeStageLayers releases it.
      stageLayers.slots[stage * kLayers + layer] = LoadImageFile(path, 0);
    }
}

void FreeStageLayers() {
  if (!stageLayers.present) return;
  for (KitHandle& h : stageLayers.slots) {
    if (h != kNoHandle) DeleteImage(h, 0);
    h = kNoHandle;
  }
  stageLayers.present = false;
}

void DrawStageBackground(const MatchState& match) {
  const int32_t stage = match.stage;
  DrawImage(0, 0, Layer(stage, 0), 0);
  for (int layer = 1; layer < kLayers; ++layer) {
    const int32_t offset = LayerOffset(match.scroll, layer);
    // The left copy at offset - 640 fills the part of the screen that the right copy leaves bare
    // at the left edge.
    DrawImage(offset - 640, 0, Layer(stage, layer), 1);
    DrawImage(offset, 0, Layer(stage, layer), 1);
  }
}
