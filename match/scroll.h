#pragma once
#include "fighter/fighter_record.h"

// Slides the background position (0..640) by the fighter's current action.
void ScrollBackground(const Fighter& fighter, double& scroll);
