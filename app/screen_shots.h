#pragma once
#include <cstdint>

// Pictures of chosen frames, for comparing a match with its replay: with
// VQD_SHOT_DIR and VQD_SHOT_EVERY=N set, the game picture of every pass whose
// frame counter is a multiple of N is saved as <dir>/frame_<counter>.rgb
// (640x480 values 0xRRGGBB, 32 bits each, row by row, the machine's byte
// order), before any overlay. Off unless both are set.
void SaveShotIfAsked(uint32_t frameCounter);
