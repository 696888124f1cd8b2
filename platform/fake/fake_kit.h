#pragma once
// A recording stand-in for the platform, for tests. Every call is appended to
// Fake().log as "Name(arg,arg,...)"; inputs, the clock and file failures are
// scripted through the fields below. Reset with ResetFake() before each test.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/types.h"

struct FakeKit {
  std::vector<std::string> log;
  bool recordDraws = true;  // FillBox, DrawImage*, text, brightness, blend

  int initResult = 0;
  int registerFontResult = 1;
  int unregisterFontResult = 1;
  uint32_t unixTime = 1700000000U;

  // Clock in microseconds; GetMillis reports (micros / 1000) mod 2^31.
  int64_t micros = 0;
  int64_t napMicros = 500;

  // ProcessMessages returns -1 from its (closeAtPump)-th call on (1-based);
  // 0 never closes. onProcessMessages runs first on every call, so a test can
  // script the next pass's input or advance the clock there.
  int closeAtPump = 0;
  int pumpCount = 0;
  std::function<void()> onProcessMessages;
  std::function<void()> onFlipScreen;

  int padCount = 0;
  int32_t padState[16] = {};
  int padX[16] = {};
  int padY[16] = {};
  int8_t keys[256] = {};

  // Loads of these paths fail with -1.
  std::set<std::string> missingFiles;
  KitHandle nextHandle = 1;
  std::set<KitHandle> liveHandles;
  std::set<KitHandle> liveFonts;
};

FakeKit& Fake();
void ResetFake();

// The log entries whose call name is `name`, in order.
std::vector<std::string> FakeCalls(const std::string& name);
// Names only, in order (e.g. {"KitInit", "SetRunInBackground", ...}).
std::vector<std::string> FakeCallNames();
