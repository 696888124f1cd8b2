// The command line, read with CLI11. CLI11 reports errors by throwing, so this
// file alone is built with exceptions; none leaves it.
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "common/version.h"
#include "net/rollback.h"

namespace {
// The online options' text, read into Options once the whole line is parsed.
struct NetText {
  CLI::Option* host = nullptr;
  CLI::Option* join = nullptr;
  std::string hostPort;
  std::string joinTarget;
};

// A UDP port, 1 to 65535, in decimal; 0 when it is not one.
uint16_t PortNumber(const std::string& text) {
  if (text.empty() || text.size() > 5) return 0;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10U + static_cast<uint32_t>(c - '0');
  }
  return value <= 65535U ? static_cast<uint16_t>(value) : 0;
}

// Every option the game takes, each with where its value goes.
void AddOptions(CLI::App& app, Options& options, std::string& cpuLevel, NetText& net,
                std::string& watch, std::vector<std::string>& verify, std::string& windowText,
                std::string& scaleText) {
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
                  "machine; every match is saved as a replay.");
  CLI::Option* cpu =
      app.add_option("--cpu", cpuLevel, "play White against the computer at LEVEL 1..5 (3 if none)")
          ->expected(0, 1)
          ->type_name("[LEVEL]");
  CLI::Option* training =
      app.add_flag("--training")->description(
          "practise against a dummy: F2 stand, F3 crouch, F4 random, F5 record Black's keys, "
          "F6 play back");
  net.host = app.add_option("--host", net.hostPort,
                            "Wait for an opponent to join over the network, on UDP PORT "
                            "(default 7460); the host plays White")
                 ->expected(0, 1)
                 ->type_name("[PORT]");
  net.join = app.add_option("--join", net.joinTarget,
                            "Join the game hosted at HOST (default port 7460); the one who "
                            "joins plays Black")
                 ->type_name("HOST[:PORT]");
  app.add_option("--delay", options.inputDelay,
                 "Online play: frames between a press and its move, 0 to 8 (default 2)")
      ->check(CLI::Range(0, kMaxInputDelay));
  CLI::Option* replay =
      app.add_option("--replay", watch,
                     "Play a recorded match in the window: Space pauses, . "
                     "steps, Left/Right seek 5 s, 1/2/4 set the speed, Escape ends");
  CLI::Option* check =
      app.add_option("--verify-replay", verify,
                     "Play recorded matches headless and check every stored state hash; one "
                     "line per file, exit 0 only when all match");
  // One mode at a time.
  CLI::Option* modes[] = {cpu, training, net.host, net.join, replay, check};
  for (CLI::Option* a : modes)
    for (CLI::Option* b : modes)
      if (a != b) a->excludes(b);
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

// Turns the online options into the mode; throws for a port or host it cannot use.
void ApplyNetText(const NetText& net, Options& options) {
  if (net.host->count() > 0) {
    options.mode = Mode::Host;
    if (!net.hostPort.empty()) options.port = PortNumber(net.hostPort);
    if (options.port == 0) throw CLI::ValidationError("--host", "the port must be 1 to 65535");
  } else if (net.join->count() > 0) {
    options.mode = Mode::Join;
    std::string address = net.joinTarget;
    const size_t colon = address.rfind(':');
    if (colon != std::string::npos) {
      options.port = PortNumber(address.substr(colon + 1));
      address.resize(colon);
      if (options.port == 0) throw CLI::ValidationError("--join", "the port must be 1 to 65535");
    }
    if (address.empty() || address.size() > 255)
      throw CLI::ValidationError("--join", "give the host's name or address");
    options.joinAddress = address;
  }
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
    NetText net;
    std::string watch;
    std::vector<std::string> verify;
    std::string windowText;
    std::string scaleText;
    AddOptions(app, options, cpuLevel, net, watch, verify, windowText, scaleText);
    app.failure_message(OneLineFailure);
    try {
      app.parse(argc, argv);
      ApplyMode(app, cpuLevel, options);
      ApplyNetText(net, options);
      if (app.get_option("--replay")->count() > 0) {
        options.mode = Mode::Replay;
        options.replayFiles = {watch};
      } else if (app.get_option("--verify-replay")->count() > 0) {
        options.mode = Mode::VerifyReplay;
        options.replayFiles = verify;
      }
      options.recordReplays = options.mode == Mode::Local || options.mode == Mode::Cpu ||
                              options.mode == Mode::Host || options.mode == Mode::Join;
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
