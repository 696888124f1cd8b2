#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Reads the bytes as a controls file; "" when every rule held, else the rule
// broken: a file that reads has six different keys, none Escape or R, and
// joypad bits that punch or kick but not both; a file that does not read gives
// the defaults and one line naming what is wrong.
std::string RunControlsCase(const uint8_t* data, size_t size);
