#pragma once
#include <SDL.h>

#include <cstdint>

// DirectInput scan code of the key at an SDL (positional) scancode, 0 for a
// key with no such code. Keys are found by position, whatever the layout.
uint8_t DikFromScancode(SDL_Scancode scancode);
