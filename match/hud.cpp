// PLACEHOLDER until the HUD lands.
#include "match/hud.h"

void DrawMatch() {}
