#pragma once
// What the command line asks for. With no option the game is the two-player
// game on one machine; every other mode is asked for by name.

enum class Mode {
  Local,  // two players on this machine
};

// How the picture is fitted to the screen or window.
enum class ScaleMode {
  Fit,      // fills the screen keeping 4:3
  Integer,  // whole multiples only: square pixels with a border
};

// --window with no number: the largest whole scale that fits the screen.
constexpr int kLargestWindowScale = -1;
constexpr int kMaxWindowScale = 16;

struct Options {
  Mode mode = Mode::Local;
  int windowScale = 0;  // 0: full screen; kLargestWindowScale or 1..kMaxWindowScale: a window
  ScaleMode scaleMode = ScaleMode::Fit;
};

// Reads the command line into `options`. True: start the game. False: the
// program ends at once with `exitCode` (0 after --help or --version, which
// print their text; 2 for a command line it cannot use, after one line on
// stderr saying why).
bool ParseCommandLine(int argc, const char* const* argv, Options& options, int& exitCode);
