#include "app/entry.h"
#include "app/options.h"
#include "app/settings.h"

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  if (!ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
  // Checking replays needs no controls, and leaves the player's settings alone.
  if (options.mode != Mode::VerifyReplay) LoadSettings();
  return RunEntryPoint(options);
}
