#pragma once
#include <cstdint>

#include "input/bindings.h"
#include "input/commands.h"
#include "input/input_snapshot.h"

// current + 2 * previous: 0 up, 1 pressed this frame, 2 released, 3 held.
int32_t PressPhase(int current, int previous);
bool KeyPressedNow(const InputSnapshot& in, int scanCode);
bool KeyDownNow(const InputSnapshot& in, int scanCode);          // phase 1 or 3
bool KeyDownNowOrBefore(const InputSnapshot& in, int scanCode);  // any phase but 0

// Reads both joypads and the keyboard once, at the top of every pass.
void RefreshInputSnapshot(InputSnapshot& in);

// NumpadDirection 1..9 of a player's stick, relative to the way it faces.
int32_t StickDirection(const InputSnapshot& in, int player);
void UpdateDirections(InputSnapshot& in);
// One of the buttons in `bits` went down on this frame.
bool PadButtonsPressed(const InputSnapshot& in, int player, uint32_t bits);

// A player's command from the joypad when the player has one, else from the
// keyboard. A start is that player's punch on either device.
PlayerCommand CommandFor(const InputSnapshot& in, const PlayerBindings& bindings, int player);

// Both players' commands; R, which is nobody's, rides on White's.
FrameCommands CommandsFromSnapshot(const InputSnapshot& in, const Bindings& bindings,
                                   int32_t trackCount);
