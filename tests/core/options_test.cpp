#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Parsed {
  bool run;
  int exitCode;
  Options options;
};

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
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_TRUE(p.run) << shown;
    EXPECT_EQ(p.options.windowScale, c.windowScale) << shown;
    EXPECT_EQ(p.options.scaleMode, c.scaleMode) << shown;
  }
}

TEST(CommandLine, HelpAndVersionEndAtOnceWithZero) {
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
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--no-such-option"}, {"stray"}, {"-x"}, {"two", "words"},
        {"--window", "0"}, {"--window", "-1"}, {"--window", "17"}, {"--window", "two"},
        {"--window", "2", "3"}, {"--scale", "foo"}, {"--scale"}, {"--scale", ""}}) {
    testing::internal::CaptureStderr();
    const Parsed p = Parse(args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.run) << args[0];
    EXPECT_EQ(p.exitCode, 2) << args[0];
    EXPECT_EQ(err.rfind("vqd: ", 0), 0U) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}
}  // namespace
