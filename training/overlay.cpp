#include "training/overlay.h"

#include "common/fonts.h"
#include "platform/platform.h"

namespace {
constexpr Colour kGrey = 0x404040;

// clang-format off
constexpr const char* kDummyNames[] = {
  /* Stand    */ "F2 STAND",
  /* Crouch   */ "F3 CROUCH",
  /* Random   */ "F4 RANDOM",
  /* Record   */ "F5 RECORDING",
  /* Playback */ "F6 PLAYBACK",
};
// clang-format on
static_assert(sizeof kDummyNames / sizeof kDummyNames[0] == 5);

// One row of cells a frame wide each, lit on the frames a control was
// down: crouch, punch and kick from top to bottom, the newest on the right.
void DrawInputs(const Readout& r, int player, int x, int y) {
  constexpr int kCell = 3;
  FillBox(x - 1, y - 1, x + kInputHistoryFrames * kCell + 1, y + 3 * kCell + 1, kGrey, 1);
  const uint32_t shown = r.inputCount < kInputHistoryFrames ? r.inputCount : kInputHistoryFrames;
  for (uint32_t age = 0; age < shown; ++age) {
    const uint32_t slot = (r.inputCount - 1U - age) % kInputHistoryFrames;
    const uint8_t bits = r.inputs[player][slot];
    const int cx = x + static_cast<int>(kInputHistoryFrames - 1U - age) * kCell;
    for (int row = 0; row < 3; ++row) {
      if ((bits >> row) & 1U) FillBox(cx, y + row * kCell, cx + kCell, y + (row + 1) * kCell, kWhite, 1);
    }
  }
}
}  // namespace

void DrawTrainingOverlay(const TrainingState& t, const Readout& r) {
  DrawFormattedText(10, 80, kYellow, fontMedium, "%s", kDummyNames[static_cast<int>(t.dummy)]);
  DrawFormattedText(10, 105, kWhite, fontMedium, "DAMAGE %d", r.lastDamage);
  DrawFormattedText(10, 130, kWhite, fontMedium, "COMBO %d", r.comboHits);
  if (r.advantagePlayer != 0) {
    DrawFormattedText(10, 155, kWhite, fontMedium, "%s %+d", r.advantagePlayer == 1 ? "WHITE" : "BLACK",
                      r.advantage);
  }
  DrawInputs(r, 0, 10, 185);
  DrawInputs(r, 1, 450, 185);
}
