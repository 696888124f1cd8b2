#pragma once
#include <string>
#include <vector>

// Reads the replay to watch; false after one line on stderr saying why.
bool LoadReplayToWatch(const std::string& path);
// One pass of watching: keys, the frames due, the picture, the overlay.
// False when Escape ends it.
bool ReplayFrame();

// Plays each file headless, prints one line per file; 0 when all match, else 1.
int VerifyReplayFiles(const std::vector<std::string>& paths);
