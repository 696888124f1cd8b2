// Writes the stored replays of tests/replays: whole matches played by
// scripted players. Run again only when the rules change on purpose.
//   make_replays <folder>
#include <cstdio>
#include <string>

#include "replay/replay_files.h"
#include "tests/support/scripted_match.h"

namespace {
struct Stored {
  const char* name;
  MatchScript script;
  uint32_t seed;
  uint32_t titleFrames;
  int32_t trackCount;
  int32_t padCount;
};

// clang-format off
constexpr Stored kStored[] = {
  // name                    script                     seed        title  tracks pads
  {"five_time_ups",          MatchScript::FiveTimeUps,  20261216U,   412,  3,     0},
  {"brawl_to_the_end",       MatchScript::Brawl,        7U,          95,   0,     2},
  {"left_with_r",            MatchScript::LeftWithR,    3141592653U, 4000, 50,    1},
};
// clang-format on
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_replays <folder>\n");
    return 2;
  }
  for (const Stored& s : kStored) {
    const Replay r = RecordScriptedMatch(s.script, s.seed, s.titleFrames, s.trackCount, s.padCount);
    const std::string path = std::string(argv[1]) + "/" + s.name + ".vqdreplay";
    std::string error;
    if (!WriteReplayFile(r, path, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s: %u frames\n", path.c_str(), ReplayFrameCount(r));
  }
  return 0;
}
