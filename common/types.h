#pragma once
#include <cstdint>

// A handle names an image, sound or font of the platform layer; -1 is none.
using KitHandle = int32_t;
inline constexpr KitHandle kNoHandle = -1;

// 0xRRGGBB on the 32-bit screen.
using Colour = uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kLightRed = 0xFF8080;
inline constexpr Colour kLightGreen = 0x80FF80;
inline constexpr Colour kYellow = 0xFFFF00;
inline constexpr Colour kRed = 0xFF0000;
inline constexpr Colour kDarkGrey = 0x404040;

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Player numbers: 1 is White (left), 2 is Black (right, mirrored).
inline constexpr int kWhitePlayer = 1;
inline constexpr int kBlackPlayer = 2;
