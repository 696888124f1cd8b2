// The command line, read with CLI11. CLI11 reports errors by throwing, so this
// file alone is built with exceptions; none leaves it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/options.h"
#include "common/version.h"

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
void AddOptions(CLI::App& app, Options& options, NetText& net) {
  net.host = app.add_option("--host", net.hostPort,
                            "Wait for an opponent to join over the network, on UDP PORT "
                            "(default 7460); the host plays White")
                 ->expected(0, 1)
                 ->type_name("[PORT]");
  net.join = app.add_option("--join", net.joinTarget,
                            "Join the game hosted at HOST (default port 7460); the one who "
                            "joins plays Black")
                 ->type_name("HOST[:PORT]");
  net.host->excludes(net.join);
  app.add_option("--delay", options.inputDelay,
                 "Online play: frames between a press and its move, 0 to 8 (default 2)")
      ->check(CLI::Range(0, 8));
  app.description(std::string(kGameName) +
                  ": a two-player fighting game. With no option, two players share this "
                  "machine.");
  app.set_version_flag("--version", std::string(kGameName) + " " + kGameVersion);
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
    NetText net;
    AddOptions(app, options, net);
    app.failure_message(OneLineFailure);
    try {
      app.parse(argc, argv);
      ApplyNetText(net, options);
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
