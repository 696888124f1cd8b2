/*
 * Converts a command to its five-bit byte and back; packing sets no bit above 4, and unpacking
 * ignores those bits.
 */
#include "input/commands.h"

uint8_t PackCommand(const PlayerCommand& c) {
  return static_cast<uint8_t>((c.crouch ? 1U : 0U) | (c.punch ? 2U : 0U) | (c.kick ? 4U : 0U) |
                              (c.start ? 8U : 0U) | (c.back ? 16U : 0U));
}

PlayerCommand UnpackCommand(uint8_t bits) {
  return PlayerCommand{(bits & 1U) != 0, (bits & 2U) != 0, (bits & 4U) != 0, (bits & 8U) != 0,
                       (bits & 16U) != 0};
}
