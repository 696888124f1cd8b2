// PLACEHOLDER until the fighter sprites land.
#include "fighter/sprites.h"

FighterSprites fighterSprites;
int32_t SpriteSlotFor(FighterAction, int32_t, int32_t) { return 0; }
void LoadFighterSprites() {}
void FreeFighterSprites() {}
void DrawFighter(const Fighter&) {}
