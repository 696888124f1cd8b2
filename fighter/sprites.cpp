#include "fighter/sprites.h"

#include <cstdio>

#include "fighter/attack_timing.h"
#include "platform/platform.h"

FighterSprites fighterSprites;

namespace {
// clang-format off
constexpr const char* kSpriteStems[kSpriteFiles] = {
  "Tachi0", "Tachi1", "Shagami0", "Shagami1", "Tochu1",
  "Blow1", "Blow2", "Blow3",
  "Assult1", "Assult2", "Assult3", "Assult4", "Assult5", "Assult6",
  "LowKick1", "LowKick2", "LowKick3",
  "Sweep1", "Sweep2", "Sweep3", "Sweep4", "Sweep5", "Sweep6",
  "ChuudanJakuGuard1", "ChuudanJakuGuard2",
  "ChuudanKyouGuard1", "ChuudanKyouGuard2", "ChuudanKyouGuard3", "ChuudanKyouGuard4",
  "GedanGuard1", "GedanGuard2",
  "ChuudanJakuYarare1", "ChuudanJakuYarare2",
  "ChuudanChuuYarare1", "ChuudanChuuYarare2",
  "ChuudanKyouYarare1", "ChuudanKyouYarare2", "ChuudanKyouYarare3",
  "GedanJakuYarare1", "GedanJakuYarare2",
  "GedanChuuYarare1", "GedanChuuYarare2", "GedanChuuYarare3",
  "GedanKyouYarare1", "GedanKyouYarare2", "GedanKyouYarare3", "GedanKyouYarare4",
  "KO1", "KO2", "KO3", "KO4", "KO5",
};
// clang-format on

// How an action's pictures follow its frames.
enum class SlotRule : uint8_t {
  Breathing,  // two pictures taking turns every 15 frames, the second slot first
  Fixed,      // one picture
  Frames,     // the next picture from each frame limit on
  Reel,       // d = reelFrames - 10 split into `parts`; the last picture for the buffered last 10
};

struct SlotRow {
  SlotRule rule;
  int32_t first;      // slot of the action's first picture
  int32_t parts;      // Reel: how many pictures share the first d frames
  int32_t limits[5];  // Frames: ascending, 0 ends the list
};

// The pictures of an attack change where its blow goes out and where its
// buffer opens, so they are read from the attack's timing.
constexpr AttackTiming kB = TimingOf(AttackIndex::Blow);
constexpr AttackTiming kA = TimingOf(AttackIndex::Assult);
constexpr AttackTiming kL = TimingOf(AttackIndex::LowKick);
constexpr AttackTiming kS = TimingOf(AttackIndex::Sweep);

// clang-format off
constexpr SlotRow kSlotRows[] = {
  //  rule                first parts  limits
  { SlotRule::Breathing,  0,    0,     {} },                    // Tachi
  { SlotRule::Fixed,      4,    0,     {} },                    // TochuUp
  { SlotRule::Breathing,  2,    0,     {} },                    // Shagami
  { SlotRule::Fixed,      4,    0,     {} },                    // TochuDown
  { SlotRule::Frames,     5,    0,     {kB.activeFrame, kB.bufferFrom} },                  // Blow
  { SlotRule::Frames,     8,    0,     {9, kA.activeFrame, 30, 43, kA.bufferFrom} },       // Assult
  { SlotRule::Frames,     14,   0,     {kL.activeFrame, kL.bufferFrom} },                  // LowKick
  { SlotRule::Frames,     17,   0,     {8, 16, kS.activeFrame, 52, kS.bufferFrom} },       // Sweep
  { SlotRule::Reel,       23,   1,     {} },                    // ChuudanJakuGuard
  { SlotRule::Reel,       25,   3,     {} },                    // ChuudanKyouGuard
  { SlotRule::Reel,       29,   1,     {} },                    // GedanGuard
  { SlotRule::Reel,       31,   1,     {} },                    // ChuudanJakuYarare
  { SlotRule::Reel,       33,   1,     {} },                    // ChuudanChuuYarare
  { SlotRule::Reel,       35,   2,     {} },                    // ChuudanKyouYarare
  { SlotRule::Reel,       38,   1,     {} },                    // GedanJakuYarare
  { SlotRule::Reel,       40,   2,     {} },                    // GedanChuuYarare
  { SlotRule::Reel,       43,   3,     {} },                    // GedanKyouYarare
  { SlotRule::Frames,     47,   0,     {10, 20, 30, 40} },      // KO
};
// clang-format on
static_assert(sizeof kSlotRows / sizeof kSlotRows[0] == kFighterActionCount);

int32_t PastLimits(const SlotRow& row, int32_t f) {
  int32_t passed = 0;
  for (int32_t limit : row.limits)
    if (limit > 0 && f >= limit) ++passed;
  return passed;
}

// Picture k (0-based) of the first d frames lasts until d * (k + 1) / parts.
int32_t PastReelParts(const SlotRow& row, int32_t f, int32_t reelFrames) {
  const int32_t d = reelFrames - kReelBufferFrames;
  int32_t passed = 0;
  for (int32_t k = 1; k <= row.parts; ++k)
    if (f >= d * k / row.parts) ++passed;
  return passed;
}

KitHandle SpriteHandle(int32_t slot) {
  if (!fighterSprites.present || slot < 0 || slot >= kSpriteSlots) return kNoHandle;
  return fighterSprites.slots[slot];
}

void ClearSprites() {
  for (KitHandle& h : fighterSprites.slots) h = kNoHandle;
}
}  // namespace

int32_t SpriteSlotFor(FighterAction action, int32_t actionFrame, int32_t reelFrames) {
  const auto index = static_cast<int32_t>(action);
  if (index < 0 || index >= kFighterActionCount) return kNone;
  const SlotRow& row = kSlotRows[index];
  switch (row.rule) {
    case SlotRule::Breathing: return (actionFrame / 15) % 2 == 0 ? row.first + 1 : row.first;
    case SlotRule::Fixed: return row.first;
    case SlotRule::Frames: return row.first + PastLimits(row, actionFrame);
    case SlotRule::Reel: return row.first + PastReelParts(row, actionFrame, reelFrames);
  }
  return kNone;
}

void LoadFighterSprites() {
  fighterSprites.present = true;
  ClearSprites();
  for (int slot = 0; slot < kSpriteFiles; ++slot) {
    char path[96];
    std::snprintf(path, sizeof path, "image/player/%s.png", kSpriteStems[slot]);
    fighterSprites.slots[slot] = LoadImageFile(path, 0);
  }
}

void FreeFighterSprites() {
  if (!fighterSprites.present) return;
  for (KitHandle h : fighterSprites.slots)
    if (h != kNoHandle) DeleteImage(h, 0);
  ClearSprites();
  fighterSprites.present = false;
}

void DrawFighter(const Fighter& fighter) {
  const KitHandle image =
      SpriteHandle(SpriteSlotFor(fighter.action, fighter.actionFrame, fighter.reelFrames));
  // White is lit a little, Black less and mirrored, so one sprite set serves both.
  if (fighter.playerId == kWhitePlayer) {
    SetDrawBrightness(192, 192, 192);
    DrawImage(110, 120, image, 1);
  } else {
    SetDrawBrightness(128, 128, 128);
    DrawImageMirrored(230, 120, image, 1);
  }
  SetBlendMode(0, 255);
  SetDrawBrightness(255, 255, 255);
}
