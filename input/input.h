#pragma once
#include <cstdint>

#include "fighter/fighter_record.h"
#include "input/input_snapshot.h"

// current + 2 * previous: 0 up, 1 pressed this frame, 2 released, 3 held.
int32_t PressPhase(int current, int previous);
bool KeyPressedNow(int scanCode);
bool KeyDownNow(int scanCode);              // phase 1 or 3
bool KeyDownNowOrBefore(int scanCode);      // any phase but 0

// Reads both joypads and the keyboard once, at the top of every pass.
void RefreshInputSnapshot();

// NumpadDirection 1..9 of a player's stick, relative to the way it faces.
int32_t StickDirection(int player);
void UpdateDirections();
bool PadPunchPressed(int player);
bool PadKickPressed(int player);

// A fighter's controls, from its player's joypad or keyboard keys.
bool IsCrouchHeld(const Fighter& fighter);
bool IsPunchPressed(const Fighter& fighter);
bool IsKickPressed(const Fighter& fighter);

// A punch of either player on either device, this frame.
bool StartPressed();
