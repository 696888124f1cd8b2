#pragma once

// Configures and starts the platform, runs the game, shuts the platform down.
// 0 after a normal end, -1 when the platform fails to start.
int RunEntryPoint();
