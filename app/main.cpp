#include "app/entry.h"
#include "app/options.h"

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  if (!ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
  return RunEntryPoint(options);
}
