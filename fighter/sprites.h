#pragma once
#include <cstdint>

#include "common/types.h"
#include "fighter/fighter_record.h"

inline constexpr int kSpriteSlots = 60;
inline constexpr int kSpriteFiles = 52;

struct FighterSprites {
  bool present;
  KitHandle slots[kSpriteSlots];
};
extern FighterSprites fighterSprites;

// The sprite slot shown for an action at a frame; reelFrames matters for the
// guard and reel actions.
int32_t SpriteSlotFor(FighterAction action, int32_t actionFrame, int32_t reelFrames);

void LoadFighterSprites();
void FreeFighterSprites();
void DrawFighter(const Fighter& fighter);
