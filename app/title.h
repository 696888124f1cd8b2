#pragma once
#include <cstdint>

// The title screen's picture after `passesBefore` counted passes: the blinking
// name and the version line. A punch that starts a match is the step's.
void DrawTitle(uint32_t passesBefore);
