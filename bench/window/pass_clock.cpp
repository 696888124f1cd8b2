// Preloaded into the unchanged program by the real-window benchmark: the main
// loop pumps SDL's events once a pass, after its wait, so the first poll after
// a quiet spell marks the start of a pass. The marks go to $VQD_PASS_LOG at exit,
// one microsecond time a line.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
using PollEventFn = int (*)(SDL_Event*);
constexpr int kMaxMarks = 1 << 16;
uint64_t marks[kMaxMarks];
int markCount = 0;
uint64_t lastCall = 0;

uint64_t NowMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000U + static_cast<uint64_t>(ts.tv_nsec) / 1000U;
}

__attribute__((destructor)) void WriteMarks() {
  const char* path = std::getenv("VQD_PASS_LOG");
  if (!path) return;
  std::FILE* f = std::fopen(path, "w");
  if (!f) return;
  for (int i = 0; i < markCount; ++i) std::fprintf(f, "%llu\n", static_cast<unsigned long long>(marks[i]));
  std::fclose(f);
}
}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
  static auto next = reinterpret_cast<PollEventFn>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
  const uint64_t now = NowMicros();
  // Polls within one pump come microseconds apart; passes are 17 ms apart.
  if (now - lastCall > 4000 && markCount < kMaxMarks) marks[markCount++] = now;
  lastCall = now;
  return next(event);
}
