#pragma once
#include <cstdint>

// DirectInput scan codes of the keys the game reads.
namespace Dik {
inline constexpr int Escape = 1;
inline constexpr int One = 2;
inline constexpr int Two = 3;
inline constexpr int Four = 5;
inline constexpr int R = 19;
inline constexpr int A = 30;
inline constexpr int S = 31;
inline constexpr int D = 32;
inline constexpr int J = 36;
inline constexpr int F1 = 59;
inline constexpr int F2 = 60;
inline constexpr int F3 = 61;
inline constexpr int F4 = 62;
inline constexpr int F5 = 63;
inline constexpr int F6 = 64;
inline constexpr int F7 = 65;
inline constexpr int F8 = 66;
inline constexpr int F9 = 67;
inline constexpr int F10 = 68;
inline constexpr int F11 = 87;
inline constexpr int F12 = 88;
inline constexpr int Period = 52;
inline constexpr int Space = 57;
inline constexpr int Left = 203;
inline constexpr int Right = 205;
inline constexpr int Down = 208;
}  // namespace Dik

// Joypad button bits (bit 4 + k is button k).
inline constexpr uint32_t kPadButton0 = 0x10;  // kick
inline constexpr uint32_t kPadButton1 = 0x20;  // punch
inline constexpr uint32_t kPadButton2 = 0x40;  // kick
inline constexpr uint32_t kPadButton3 = 0x80;  // punch

// This frame's and the previous frame's state of both joypads and the whole
// keyboard. Per-player arrays are indexed by player number - 1.
struct InputSnapshot {
  int32_t padCount;
  uint32_t padButtons[2];
  uint32_t padButtonsPrev[2];
  int32_t stickX[2];
  int32_t stickY[2];
  int8_t direction[2];  // NumpadDirection 1..9; 0 before the first refresh
  int8_t keys[256];
  int8_t keysPrev[256];
};
