#pragma once
#include <string>

#include "input/bindings.h"

// The controls both players use in this run: the defaults unless the
// controls file says otherwise.
extern Bindings activeBindings;

// Reads controls.toml from the config folder (writing the defaults there the
// first time) and teaches the joypad layer the mappings in
// gamecontrollerdb.txt beside it. Run once, before the kit starts.
void LoadSettings();
