#pragma once
// What the command line asks for. With no option the game is the two-player
// game on one machine; every other mode is asked for by name.
#include <cstdint>
#include <string>
#include <vector>

enum class Mode {
  Local,         // two players on this machine
  Cpu,           // White on this machine against the computer as Black
  Training,      // White against a dummy Black, the clock stopped
  Host,          // waits for an opponent on another machine, plays White
  Join,          // connects to a host, plays Black
  Replay,        // a recorded match played back in the window
  VerifyReplay,  // recorded matches played headless and checked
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
  int32_t cpuLevel = 3;     // 1..5, for Mode::Cpu
  uint16_t port = 7460;     // UDP: where the host listens, where the joiner calls
  std::string joinAddress;  // the host's name or address
  int32_t inputDelay = 2;   // frames, 0..8
  // The program records every local match; tests and tools that run the loop
  // with default options leave the player's replay folder alone.
  bool recordReplays = false;
  std::vector<std::string> replayFiles;
  int windowScale = 0;  // 0: full screen; kLargestWindowScale or 1..kMaxWindowScale: a window
  ScaleMode scaleMode = ScaleMode::Fit;
};

// Reads the command line into `options`. True: start the game. False: the
// program ends at once with `exitCode` (0 after --help or --version, which
// print their text; 2 for a command line it cannot use, after one line on
// stderr saying why).
bool ParseCommandLine(int argc, const char* const* argv, Options& options, int& exitCode);
