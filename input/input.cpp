/*
 * Turns the raw state of both joypads and the keyboard into each player's command for the frame.
 * RefreshInputSnapshot shifts the current state into the previous slots before reading anew, and
 * every press test compares the two, so it must run once per frame before commands are taken. A
 * player with a joypad is read from its buttons and stick, one without from the keyboard.
 */
#include "input/input.h"

#include <cmath>

#include "platform/platform.h"

namespace {
int32_t KeyPhase(const InputSnapshot& in, int scanCode) {
  // Codes outside the 256-entry table read as up, so a negative or too large code never counts as
  // pressed.
  if (scanCode < 0 || scanCode > 255) return 0;
  return PressPhase(in.keys[scanCode] != 0, in.keysPrev[scanCode] != 0);
}

// Player 1 is on the keyboard only with no joypad, player 2 with fewer than two: with one joypad,
// 1 < 2 puts player 2 on keys.
bool OnKeyboard(const InputSnapshot& in, int player) { return in.padCount < player; }
}  // namespace

int32_t PressPhase(int current, int previous) {
  return (current ? 1 : 0) + 2 * (previous ? 1 : 0);
}
bool KeyPressedNow(const InputSnapshot& in, int scanCode) { return KeyPhase(in, scanCode) == 1; }
bool KeyDownNow(const InputSnapshot& in, int scanCode) {
  return (KeyPhase(in, scanCode) & 1) != 0;
}
bool KeyDownNowOrBefore(const InputSnapshot& in, int scanCode) {
  return KeyPhase(in, scanCode) != 0;
}

void RefreshInputSnapshot(InputSnapshot& in) {
  // Previous states are copied before new ones are read; in the other order both slots would hold
  // this frame and no press would be seen.
  for (int i = 0; i < 2; ++i) in.padButtonsPrev[i] = in.padButtons[i];
  in.padButtons[0] = static_cast<uint32_t>(GetPadState(1));
  in.padButtons[1] = static_cast<uint32_t>(GetPadState(2));
  GetPadAnalog(&in.stickX[0], &in.stickY[0], 1);
  GetPadAnalog(&in.stickX[1], &in.stickY[1], 2);
  UpdateDirections(in);
  for (int i = 0; i < 256; ++i) in.keysPrev[i] = in.keys[i];
  GetKeyStateAll(in.keys);
}

int32_t StickDirection(const InputSnapshot& in, int player) {
  if (player != 1 && player != 2) return 5;
  const int32_t x = in.stickX[player - 1];
  const int32_t y = in.stickY[player - 1];
  // Only a stick pushed to its rim counts.
  if (std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y) < 1000.0) return 5;
  const double theta = std::atan2(static_cast<double>(y), static_cast<double>(x));
  // Sectors clockwise from right (+y is down); a bound belongs to the sector it opens.
  struct Sector {
    double lower;
    double upper;
    int32_t forPlayer1;
  };
  static constexpr Sector kSectors[] = {
      {0.39269908169872414, 1.1780972450961724, 3},     // down-right
      {1.1780972450961724, 1.9634954084936207, 2},      // down
      {1.9634954084936207, 2.748893571891069, 1},       // down-left
      {-0.39269908169872414, 0.39269908169872414, 6},   // right
      {-1.1780972450961724, -0.39269908169872414, 9},   // up-right
      {-1.9634954084936207, -1.1780972450961724, 8},    // up
      {-2.748893571891069, -1.9634954084936207, 7},     // up-left
  };
  // The default covers the band the table leaves out, where theta wraps around pi.
  int32_t direction = 4;  // left: theta >= 7pi/8 or theta < -7pi/8
  for (const Sector& s : kSectors)
    if (theta >= s.lower && theta < s.upper) direction = s.forPlayer1;
  if (player == 1) return direction;
  // Player 2 faces left: mirror left-right.
  static constexpr int32_t kMirror[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
  // For example, down-right 3 becomes down-left 1 and right 6 becomes left 4; up, down and centre
  // stay as they are.
  return kMirror[direction];
}

void UpdateDirections(InputSnapshot& in) {
  in.direction[0] = static_cast<int8_t>(StickDirection(in, 1));
  in.direction[1] = static_cast<int8_t>(StickDirection(in, 2));
}

bool PadButtonsPressed(const InputSnapshot& in, int player, uint32_t bits) {
  if (player != 1 && player != 2) return false;
  const int i = player - 1;
  // Each button on its own: one going down while another is held still counts.
  return (in.padButtons[i] & ~in.padButtonsPrev[i] & bits) != 0;
}

PlayerCommand CommandFor(const InputSnapshot& in, const PlayerBindings& b, int player) {
  PlayerCommand c{};
  // Both devices are read whatever the player uses, since start takes a punch from either.
  const bool padPunch = PadButtonsPressed(in, player, b.punchButtons);
  const bool keyPunch = KeyPressedNow(in, b.punchKey);
  if (OnKeyboard(in, player)) {
    c.crouch = KeyDownNow(in, b.crouchKey);
    c.punch = keyPunch;
    c.kick = KeyPressedNow(in, b.kickKey);
  } else {
    const int8_t d = in.direction[player - 1];
    // Directions 1 to 3 are the three downward ones, so down-left, down or down-right crouches.
    c.crouch = d >= 1 && d <= 3;
    c.punch = padPunch;
    c.kick = PadButtonsPressed(in, player, b.kickButtons);
  }
  c.start = padPunch || keyPunch;
  return c;
}

FrameCommands CommandsFromSnapshot(const InputSnapshot& in, const Bindings& bindings,
                                   int32_t trackCount) {
  FrameCommands commands{CommandFor(in, bindings.white, 1), CommandFor(in, bindings.black, 2),
                         trackCount};
  commands.white.back = KeyPressedNow(in, kBackKey);
  return commands;
}
