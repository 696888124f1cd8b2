#include "input/input.h"

#include <cmath>

#include "common/game_state.h"
#include "platform/platform.h"

namespace {
InputSnapshot& In() { return game.input; }

int32_t KeyPhase(int scanCode) {
  return PressPhase(In().keys[scanCode] != 0, In().keysPrev[scanCode] != 0);
}

int32_t PadBitPhase(int player, uint32_t bit) {
  const int i = player - 1;
  return PressPhase((In().padButtons[i] & bit) != 0, (In().padButtonsPrev[i] & bit) != 0);
}

bool OnKeyboard(int player) { return In().padCount < player; }
}  // namespace

int32_t PressPhase(int current, int previous) {
  return (current ? 1 : 0) + 2 * (previous ? 1 : 0);
}
bool KeyPressedNow(int scanCode) { return KeyPhase(scanCode) == 1; }
bool KeyDownNow(int scanCode) { return (KeyPhase(scanCode) & 1) != 0; }
bool KeyDownNowOrBefore(int scanCode) { return KeyPhase(scanCode) != 0; }

void RefreshInputSnapshot() {
  InputSnapshot& in = In();
  for (int i = 0; i < 2; ++i) in.padButtonsPrev[i] = in.padButtons[i];
  in.padButtons[0] = static_cast<uint32_t>(GetPadState(1));
  in.padButtons[1] = static_cast<uint32_t>(GetPadState(2));
  GetPadAnalog(&in.stickX[0], &in.stickY[0], 1);
  GetPadAnalog(&in.stickX[1], &in.stickY[1], 2);
  UpdateDirections();
  for (int i = 0; i < 256; ++i) in.keysPrev[i] = in.keys[i];
  GetKeyStateAll(in.keys);
}

int32_t StickDirection(int player) {
  if (player != 1 && player != 2) return 5;
  const int32_t x = In().stickX[player - 1];
  const int32_t y = In().stickY[player - 1];
  // Only a stick pushed to its rim counts.
  if (std::sqrt(static_cast<double>(x * x + y * y)) < 1000.0) return 5;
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
  int32_t direction = 4;  // left: theta >= 7pi/8 or theta < -7pi/8
  for (const Sector& s : kSectors)
    if (theta >= s.lower && theta < s.upper) direction = s.forPlayer1;
  if (player == 1) return direction;
  // Player 2 faces left: mirror left-right.
  static constexpr int32_t kMirror[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
  return kMirror[direction];
}

void UpdateDirections() {
  In().direction[0] = static_cast<int8_t>(StickDirection(1));
  In().direction[1] = static_cast<int8_t>(StickDirection(2));
}

bool PadPunchPressed(int player) {
  if (player != 1 && player != 2) return false;
  return PadBitPhase(player, kPadButton1) == 1 || PadBitPhase(player, kPadButton3) == 1;
}

bool PadKickPressed(int player) {
  if (player != 1 && player != 2) return false;
  return PadBitPhase(player, kPadButton0) == 1 || PadBitPhase(player, kPadButton2) == 1;
}

bool IsCrouchHeld(const Fighter& fighter) {
  const int p = fighter.playerId;
  if (OnKeyboard(p)) return KeyDownNow(p == 1 ? Dik::S : Dik::Down);
  const int8_t d = In().direction[p - 1];
  return d >= 1 && d <= 3;
}

bool IsPunchPressed(const Fighter& fighter) {
  const int p = fighter.playerId;
  if (OnKeyboard(p)) return KeyPressedNow(p == 1 ? Dik::A : Dik::Left);
  return PadPunchPressed(p);
}

bool IsKickPressed(const Fighter& fighter) {
  const int p = fighter.playerId;
  if (OnKeyboard(p)) return KeyPressedNow(p == 1 ? Dik::D : Dik::Right);
  return PadKickPressed(p);
}

bool StartPressed() {
  return PadPunchPressed(1) || PadPunchPressed(2) || KeyPressedNow(Dik::A) ||
         KeyPressedNow(Dik::Left);
}
