#pragma once
// Shared set-up for the benchmarks and the soak: the real SDL back-end on the
// dummy drivers (software rendering), run from the assets folder.
#include <cstddef>

// KitInit as the entry point does it, in a 640x480 window; false if the
// platform did not start.
bool StartPlatform();
void StopPlatform();

// Resident memory of this process in bytes.
size_t ResidentBytes();
