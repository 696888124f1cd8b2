#pragma once
#include "training/readout.h"
#include "training/training.h"

// The practice read-out over the match picture: the dummy's mode, the last
// hit's damage, the combo, the frame advantage and both players' last second
// of controls.
void DrawTrainingOverlay(const TrainingState& t, const Readout& r);
