#pragma once
#include <cstdint>

// Runs passes until Escape or the window closing ends the program.
void MainLoop();

// The pass without its pacing and message pump: input, Escape, a title or
// match frame, present, count. False when Escape ends the program. Soaks and
// robustness tests drive the game with it as fast as the machine allows.
bool RunFrame();

// One pass: input, Escape, a title or match frame, present, count, pace, pump.
// False when the loop must end.
bool RunPass();

// Waits until at least 17 ms have passed since the previous pass's mark.
void PaceFrame();

// Milliseconds from `mark` to `now` on the 31-bit clock, correct across its wrap.
int32_t MillisBetween(int32_t mark, int32_t now);

inline constexpr int32_t kPassMillis = 17;
