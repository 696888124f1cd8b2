#pragma once
#include <cstdint>

// What the rules read of one player on one frame. Presses are true only on the
// frame the control goes down; crouch is true while it is held.
struct PlayerCommand {
  bool crouch;
  bool punch;
  bool kick;
  bool start;  // the title's start press
  bool back;   // back to the title from a match
};

// Both players' commands for one frame, and the number of music tracks the
// title's draw chooses from (a replay or a remote player must know it too).
struct FrameCommands {
  PlayerCommand white;
  PlayerCommand black;
  int32_t trackCount;
};

// One byte per command, bit 0 crouch up to bit 4 back: for files and packets.
uint8_t PackCommand(const PlayerCommand& command);
PlayerCommand UnpackCommand(uint8_t bits);
inline constexpr uint8_t kCommandBitsMask = 0x1F;
