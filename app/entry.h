#pragma once

// Configures and starts the platform as the program does: no log, 640x480,
// the caption, running in the background, drawing to the back buffer.
// 0 on success, -1 when the platform fails to start.
int StartKit();

#include "app/options.h"

// Configures and starts the platform, runs the game in the asked-for mode,
// shuts the platform down. 0 after a normal end, -1 when the platform fails
// to start, 1 when a replay cannot be read or does not match. With no
// options: the two-player game.
int RunEntryPoint(const Options& options = Options{});
