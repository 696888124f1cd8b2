// The command line, read with CLI11. CLI11 reports errors by throwing, so this
// file alone is built with exceptions; none leaves it.
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "common/version.h"

namespace {
// Every option the game takes, each with where its value goes.
void AddOptions(CLI::App& app, Options& options, std::string& watch,
                std::vector<std::string>& verify) {
  (void)options;
  app.description(std::string(kGameName) +
                  ": a two-player fighting game. With no option, two players share this "
                  "machine; every match is saved as a replay.");
  CLI::Option* replay =
      app.add_option("--replay", watch,
                     "Play a recorded match in the window: Space pauses, . "
                     "steps, Left/Right seek 5 s, 1/2/4 set the speed, Escape ends");
  app.add_option("--verify-replay", verify,
                 "Play recorded matches headless and check every stored state hash; one line "
                 "per file, exit 0 only when all match")
      ->excludes(replay);
  app.set_version_flag("--version", std::string(kGameName) + " " + kGameVersion);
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
    std::string watch;
    std::vector<std::string> verify;
    AddOptions(app, options, watch, verify);
    app.failure_message(OneLineFailure);
    try {
      app.parse(argc, argv);
      if (app.get_option("--replay")->count() > 0) {
        options.mode = Mode::Replay;
        options.replayFiles = {watch};
      } else if (app.get_option("--verify-replay")->count() > 0) {
        options.mode = Mode::VerifyReplay;
        options.replayFiles = verify;
      }
      options.recordReplays = options.mode == Mode::Local;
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
