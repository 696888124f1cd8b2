// PLACEHOLDER until the stages land.
#include "match/stage.h"

StageLayers stageLayers;
void LoadStageLayers() {}
void FreeStageLayers() {}
void DrawStageBackground() {}
