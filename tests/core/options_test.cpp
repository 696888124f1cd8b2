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
       {std::vector<std::string>{"--no-such-option"}, {"stray"}, {"-x"}, {"two", "words"}}) {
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
