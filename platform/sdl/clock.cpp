// The millisecond clock and the waits between passes.
#include <time.h>

#include <ctime>

#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

namespace {
uint64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000U + static_cast<uint64_t>(ts.tv_nsec) / 1000U;
}

void SleepMicros(uint64_t micros) {
  timespec ts{static_cast<time_t>(micros / 1000000U), static_cast<long>(micros % 1000000U) * 1000};
  nanosleep(&ts, nullptr);
}
}  // namespace

int32_t GetMillis() { return static_cast<int32_t>((MonotonicMicros() / 1000U) & 0x7fffffffU); }

// Sleeps in short naps rather than spinning, so waiting costs no processor time.
int WaitMillis(int ms) {
  const uint64_t end = MonotonicMicros() + static_cast<uint64_t>(ms) * 1000U;
  for (uint64_t now = MonotonicMicros(); now < end; now = MonotonicMicros())
    SleepMicros(end - now < 500U ? end - now : 500U);
  return 0;
}

// Wakes just after the millisecond clock next ticks, so a poll that follows
// sees the new value at once: at most one wake-up per millisecond.
void NapBriefly() {
  const uint64_t now = MonotonicMicros();
  SleepMicros(1000U - now % 1000U + 20U);
}

// Each wake-up costs a context switch, dear on a virtual machine: a thousand
// naps a second cost more than a quiet frame. So the wait sleeps through all
// but its last two ticks at once; the naps across those keep passes starting
// on the tick even when the long sleep wakes late.
void WaitUntilMillisSince(int32_t mark, int ms) {
  auto passed = [mark] { return MillisBetween(mark, GetMillis()); };
  const int left = ms - passed();
  if (left > 2) SleepMicros(static_cast<uint64_t>(left - 2) * 1000U - MonotonicMicros() % 1000U);
  while (passed() < ms) NapBriefly();
}

uint32_t GetUnixTime() { return static_cast<uint32_t>(std::time(nullptr)); }
