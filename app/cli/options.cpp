// The command line, read with CLI11. CLI11 reports errors by throwing, so this
// file alone is built with exceptions; none leaves it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/options.h"
#include "common/version.h"

namespace {
// Every option the game takes, each with where its value goes.
void AddOptions(CLI::App& app, std::string& windowText, std::string& scaleText) {
  // The number is optional, so it is read as text and checked here.
  app.add_option("--window", windowText,
                 "Play in a window SCALE times 640x480 (default: the largest that fits); "
                 "F11 or Alt+Enter switches to full screen and back")
      ->expected(0, 1)
      ->type_name("[SCALE]")
      ->check(CLI::Validator(
          [](std::string& text) {
            if (text.empty()) return std::string();
            return CLI::Range(1, kMaxWindowScale)(text);
          },
          "", "SCALE"));
  app.add_option("--scale", scaleText,
                 "fit: fill the screen keeping the picture's shape (default); integer: whole "
                 "multiples only, square pixels with a border")
      ->type_name("integer|fit")
      ->check(CLI::IsMember({"fit", "integer"}));
  app.description(std::string(kGameName) +
                  ": a two-player fighting game. With no option, two players share this "
                  "machine.");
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
    std::string windowText;
    std::string scaleText;
    AddOptions(app, windowText, scaleText);
    app.failure_message(OneLineFailure);
    try {
      app.parse(argc, argv);
      if (app.count("--window") > 0)
        options.windowScale = windowText.empty() ? kLargestWindowScale : std::stoi(windowText);
      if (scaleText == "integer") options.scaleMode = ScaleMode::Integer;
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
