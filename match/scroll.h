#pragma once
#include "fighter/fighter_record.h"

// Slides the background by the fighter's current action.
void ScrollBackground(const Fighter& fighter);
