#include "app/entry.h"
#include "app/options.h"
#include "app/settings.h"

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  if (!ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
  LoadSettings();
  return RunEntryPoint(options);
}
