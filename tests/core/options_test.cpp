/*
 * Tests ParseCommandLine by building argv with the program name in front and checking three
 * results: whether the program should run, the exit code, and the filled Options. Accepted words
 * set window scale and scaling, the local, CPU, training, host or join mode, the CPU level, port,
 * join address and input delay. Help and version stop with 0 after printing to stdout. Refused
 * input stops with 2 and writes exactly one line to stderr.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// run holds ParseCommandLine's return value. exitCode starts at -1, so a refused parse must set
// it.
struct Parsed {
  bool run;
  int exitCode;
  Options options;
};

// The const char pointers point into args' strings, which stay unchanged until the call returns,
// so argv stays valid throughout.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vqd");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  Parsed p{false, -1, Options{}};
  p.run = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, p.exitCode);
  return p;
}

TEST(CommandLine, NoOptionIsTheTwoPlayerGame) {
  const Parsed p = Parse({});
  EXPECT_TRUE(p.run);
  EXPECT_EQ(p.options.mode, Mode::Local);
}

TEST(CommandLine, WindowAndScaleChoices) {
  struct Case {
    std::vector<std::string> args;
    int windowScale;
    ScaleMode scaleMode;
  };
  // No --window gives windowScale 0, and --window alone gives kLargestWindowScale. A number may
  // follow as its own word or after =. --scale takes fit or integer, before or after --window.
  const Case cases[] = {
      {{}, 0, ScaleMode::Fit},
      {{"--window"}, kLargestWindowScale, ScaleMode::Fit},
      {{"--window", "1"}, 1, ScaleMode::Fit},
      {{"--window", "2", "--scale", "integer"}, 2, ScaleMode::Integer},
      {{"--window=3"}, 3, ScaleMode::Fit},
      {{"--scale", "fit"}, 0, ScaleMode::Fit},
      {{"--scale=integer", "--window"}, kLargestWindowScale, ScaleMode::Integer},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    // Only the first argument labels a failure.
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_TRUE(p.run) << shown;
    EXPECT_EQ(p.options.windowScale, c.windowScale) << shown;
    EXPECT_EQ(p.options.scaleMode, c.scaleMode) << shown;
  }
}

TEST(CommandLine, HelpAndVersionEndAtOnceWithZero) {
  // -h acts as --help. Each flag's output must contain the program's title string.
  for (const char* flag : {"--help", "-h", "--version"}) {
    testing::internal::CaptureStdout();
    const Parsed p = Parse({flag});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(p.run) << flag;
    EXPECT_EQ(p.exitCode, 0) << flag;
    EXPECT_NE(out.find("Vornak Quelmir Dumro"), std::string::npos) << flag;
  }
}

TEST(CommandLine, AnythingUnknownEndsWithTwoAndOneLine) {
  // Unknown flags, stray words, window 0, -1, 17 or a non-number, an extra word after the scale,
  // and a missing, empty or unknown --scale value are all refused.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--no-such-option"}, {"stray"}, {"-x"}, {"two", "words"},
        {"--window", "0"}, {"--window", "-1"}, {"--window", "17"}, {"--window", "two"},
        {"--window", "2", "3"}, {"--scale", "foo"}, {"--scale"}, {"--scale", ""}}) {
    testing::internal::CaptureStderr();
    const Parsed p = Parse(args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.run) << args[0];
    EXPECT_EQ(p.exitCode, 2) << args[0];
    // rfind at position 0 checks the prefix, and the newline count checks that the message is one
    // line.
    EXPECT_EQ(err.rfind("vqd: ", 0), 0U) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}
}  // namespace

namespace {
struct ModeCase {
  std::vector<std::string> args;
  Mode mode;
  int32_t level;
};

TEST(CommandLine, CpuAndTrainingChooseTheirMode) {
  // --cpu without a number gives level 3, which --training also leaves in place; levels 1 to 5 are
  // taken in both spellings.
  const ModeCase cases[] = {
      {{"--cpu"}, Mode::Cpu, 3},       {{"--cpu", "1"}, Mode::Cpu, 1},
      {{"--cpu", "5"}, Mode::Cpu, 5},  {{"--cpu=2"}, Mode::Cpu, 2},
      {{"--training"}, Mode::Training, 3},
  };
  for (const ModeCase& c : cases) {
    const Parsed p = Parse(c.args);
    EXPECT_TRUE(p.run) << c.args[0];
    EXPECT_EQ(p.options.mode, c.mode) << c.args[0];
    EXPECT_EQ(p.options.cpuLevel, c.level) << c.args[0];
  }
}

TEST(CommandLine, AnUnusableLevelOrBothModesEndWithTwoAndOneLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--cpu", "9"}, {"--cpu", "0"}, {"--cpu", "x"}, {"--cpu", "33"},
        {"--cpu", "-1"}, {"--cpu=a\nb"}, {"--cpu", "3", "4"}, {"--cpu", "--training"},
        {"--cpu", "--host"}, {"--training", "--join", "box"}}) {
    testing::internal::CaptureStderr();
    const Parsed p = Parse(args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.run) << args[1];
    EXPECT_EQ(p.exitCode, 2) << args[1];
    EXPECT_EQ(err.rfind("vqd: ", 0), 0U) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST(CommandLine, OnlineOptionsChooseTheModeThePortAndTheDelay) {
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    uint16_t port;
    const char* address;
    int32_t delay;
  };
  // clang-format off
  const Case cases[] = {
    {{"--host"},                         Mode::Host, 7460,  "",          2},
    {{"--host", "9000"},                 Mode::Host, 9000,  "",          2},
    {{"--host", "65535", "--delay", "0"}, Mode::Host, 65535, "",         0},
    {{"--join", "10.0.0.5"},             Mode::Join, 7460,  "10.0.0.5",  2},
    {{"--join", "box.lan:7000"},         Mode::Join, 7000,  "box.lan",   2},
    {{"--join", "127.0.0.1:1", "--delay", "8"}, Mode::Join, 1, "127.0.0.1", 8},
    {{"--delay", "5"},                   Mode::Local, 7460, "",          5},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    // ASSERT ends the whole test at the first refused case, before options from a failed parse are
    // read.
    ASSERT_TRUE(p.run) << c.args[0];
    EXPECT_EQ(p.options.mode, c.mode) << c.args[0];
    EXPECT_EQ(p.options.port, c.port) << c.args[0];
    EXPECT_EQ(p.options.joinAddress, c.address) << c.args[0];
    EXPECT_EQ(p.options.inputDelay, c.delay) << c.args[0];
  }
}

TEST(CommandLine, BadOnlineOptionsEndWithTwoAndOneLine) {
  // Refused: port 0, above 65535, a non-number or negative; --join with no value, an empty host or
  // an empty or too large port; delay 9, -1 or a word; two modes; and a 300-character address.
  const std::vector<std::vector<std::string>> bad = {
      {"--host", "0"},           {"--host", "65536"},        {"--host", "port"},
      {"--host", "-5"},          {"--join"},                 {"--join", ":7460"},
      {"--join", "box:"},        {"--join", "box:99999"},    {"--delay", "9"},
      {"--delay", "-1"},         {"--delay", "two"},         {"--host", "--join", "box"},
      {"--join", std::string(300, 'a')},
  };
  for (const std::vector<std::string>& args : bad) {
    testing::internal::CaptureStderr();
    const Parsed p = Parse(args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.run) << args.back();
    EXPECT_EQ(p.exitCode, 2) << args.back();
    // These cases check only the single line, not the prefix.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}
}  // namespace
