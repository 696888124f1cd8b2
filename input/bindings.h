#pragma once
#include <cstdint>

#include "input/input_snapshot.h"

// Where one player's controls are: keyboard keys (scan codes) while the player
// has no joypad, the joypad's buttons and stick otherwise.
struct PlayerBindings {
  int crouchKey;
  int punchKey;
  int kickKey;
  uint32_t punchButtons;  // any of these bits
  uint32_t kickButtons;
};

struct Bindings {
  PlayerBindings white;
  PlayerBindings black;
};

// clang-format off
inline constexpr Bindings kDefaultBindings = {
  //          crouch     punch      kick        punch buttons              kick buttons
  /* White */ {Dik::S,    Dik::A,    Dik::D,     kPadButton1 | kPadButton3, kPadButton0 | kPadButton2},
  /* Black */ {Dik::Down, Dik::Left, Dik::Right, kPadButton1 | kPadButton3, kPadButton0 | kPadButton2},
};
// clang-format on

// Keys that are nobody's: Escape ends the program, R leaves a match.
inline constexpr int kQuitKey = Dik::Escape;
inline constexpr int kBackKey = Dik::R;
