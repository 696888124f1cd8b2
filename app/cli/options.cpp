// The command line, read with CLI11. CLI11 reports errors by throwing, so this
// file alone is built with exceptions; none leaves it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/options.h"
#include "common/version.h"

namespace {
// Every option the game takes, each with where its value goes.
void AddOptions(CLI::App& app, Options& options, std::string& cpuLevel) {
  CLI::Option* cpu =
      app.add_option("--cpu", cpuLevel, "play White against the computer at LEVEL 1..5 (3 if none)")
          ->expected(0, 1)
          ->type_name("[LEVEL]");
  CLI::Option* training =
      app.add_flag("--training")->description(
          "practise against a dummy: F2 stand, F3 crouch, F4 random, F5 record Black's keys, "
          "F6 play back");
  cpu->excludes(training);
  (void)options;
  app.description(std::string(kGameName) +
                  ": a two-player fighting game. With no option, two players share this "
                  "machine.");
  app.set_version_flag("--version", std::string(kGameName) + " " + kGameVersion);
}

// The mode the parsed options ask for; a --cpu level outside 1..5 is a
// command line the game cannot use.
void ApplyMode(const CLI::App& app, const std::string& cpuLevel, Options& options) {
  if (app.count("--training") > 0) options.mode = Mode::Training;
  if (app.count("--cpu") == 0) return;
  options.mode = Mode::Cpu;
  if (cpuLevel.empty()) return;
  if (cpuLevel.size() != 1 || cpuLevel[0] < '1' || cpuLevel[0] > '5')
    throw CLI::ValidationError("--cpu", "the level is a number from 1 to 5");
  options.cpuLevel = cpuLevel[0] - '0';
}

// One line on stderr for a command line the game cannot use.
std::string OneLineFailure(const CLI::App*, const CLI::Error& e) {
  return std::string("vqd: ") + e.what() + " (see vqd --help)\n";
}
}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, Options& options, int& exitCode) {
  options = Options{};
  try {
    CLI::App app{"", "vqd"};
    std::string cpuLevel;
    AddOptions(app, options, cpuLevel);
    app.failure_message(OneLineFailure);
    try {
      app.parse(argc, argv);
      ApplyMode(app, cpuLevel, options);
      return true;
    } catch (const CLI::CallForVersion& e) {
      std::printf("%s\n", e.what());
      exitCode = 0;
      return false;
    } catch (const CLI::ParseError& e) {
      // Prints the help, the version or the failure line.
      exitCode = app.exit(e) == 0 ? 0 : 2;
      return false;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vqd: %s\n", e.what());
    exitCode = 2;
    return false;
  }
}
