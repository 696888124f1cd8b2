// The real game — start-up, input through SDL, update, software drawing of
// every picture, sound, shutdown — played by two random virtual pads for as
// many frames as VQD_SOAK_FRAMES says (a short run by default; VQD_SOAK_SEED
// picks the players' moves), as fast as the machine allows. Every frame must keep the rules' invariants; memory must not
// grow once the game has warmed up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/game.h"
#include "bench/bench_support.h"
#include "app/loop.h"
#include "common/game_state.h"
#include "platform/platform.h"
#include "tests/support/input_rng.h"
#include "tests/support/rules_invariants.h"

namespace {
using rules_invariants::FighterIsSound;
using rules_invariants::MatchIsSound;
using M = MatchPhase;

constexpr int64_t kDefaultFrames = 20'000;
// Memory may settle for a while (text cache, decoder buffers, music streams)
// before it must stay flat.
constexpr double kWarmUpShare = 0.2;
constexpr size_t kAllowedGrowthBytes = 4u << 20;

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text) return fallback;
  const unsigned long long n = std::strtoull(text, nullptr, 0);
  return n > 0 ? n : fallback;
}

using Rng = test_support::InputRng;

// A random player: holds the stick somewhere for a while (down at the rim
// crouches), taps the punch and kick buttons at this match's rate.
struct PadPlayer {
  SDL_Joystick* pad = nullptr;
  int16_t x = 0;
  int16_t y = 0;

  void Play(Rng& rng, uint32_t pressOdds) {
    if (rng.OneIn(15)) {
      static constexpr int16_t kAxis[] = {-32768, -20000, 0, 0, 9000, 20000, 32767, 32767};
      x = kAxis[rng.Next() % 8];
      y = kAxis[rng.Next() % 8];
    }
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, y);
    // A, B, X, Y: kick, punch, kick, punch.
    for (int button = SDL_CONTROLLER_BUTTON_A; button <= SDL_CONTROLLER_BUTTON_Y; ++button)
      SDL_JoystickSetVirtualButton(pad, button, rng.OneIn(pressOdds) ? 1 : 0);
  }
};

struct SoakSummary {
  int64_t matchFrames = 0;
  int64_t titleFrames = 0;
  int matches = 0;
  std::array<int, 6> phasesEntered{};
  int pictureChecks = 0;
};

uint32_t PixelAt(int x, int y) {
  static std::array<uint32_t, 640 * 480> pixels;
  if (ReadScreenPixels(pixels.data()) != 0) return 0xDEADBEEF;
  return pixels[static_cast<size_t>(y * 640 + x)];
}

class SoakTest : public ::testing::Test {
 protected:
  std::array<PadPlayer, 2> players;

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    for (int i = 0; i < 2; ++i)
      ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0),
                0);
    // As the program starts the platform, on a 640x480 display as the
    // benchmarks do, so the run goes at the game's pace and not the stretch's.
    ASSERT_TRUE(StartPlatform());
    for (int i = 0; i < 2; ++i) {
      players[static_cast<size_t>(i)].pad = SDL_JoystickOpen(i);
      ASSERT_NE(players[static_cast<size_t>(i)].pad, nullptr);
    }
    StartUp();
    ASSERT_EQ(inputSnapshot.padCount, 2);
  }

  void TearDown() override {
    ShutDown();
    for (PadPlayer& p : players)
      if (p.pad) SDL_JoystickClose(p.pad);
    StopPlatform();
  }
};

TEST_F(SoakTest, RandomPadPlayKeepsTheRulesAndMemoryFlat) {
  const auto frames = static_cast<int64_t>(FromEnvironment("VQD_SOAK_FRAMES", kDefaultFrames));
  const auto warmUpEnd = static_cast<int64_t>(static_cast<double>(frames) * kWarmUpShare);
  Rng rng{FromEnvironment("VQD_SOAK_SEED", 0xD1B54A32D192ED03ULL)};
  // How often a player presses each button in a match: passive matches run
  // into time-ups, busy ones into knock-outs and trades. The title is left
  // after a few dozen frames.
  static constexpr uint32_t kPressOdds[] = {5000, 400, 40, 6, 2};
  constexpr uint32_t kTitleOdds = 30;
  uint32_t pressOdds = kTitleOdds;
  SoakSummary summary;
  size_t warmBytes = 0;
  int wasInMatch = 0;

  for (int64_t frame = 0; frame < frames; ++frame) {
    for (PadPlayer& p : players) p.Play(rng, pressOdds);
    ASSERT_NE(ProcessMessages(), -1) << "frame " << frame;
    const MatchState before = game.match;
    ASSERT_TRUE(RunFrame()) << "frame " << frame;
    if (wasInMatch == 1) {
      ++summary.matchFrames;
      const MatchState& m = game.match;
      if (m.phase != before.phase) ++summary.phasesEntered[static_cast<size_t>(m.phase)];
      ASSERT_TRUE(MatchIsSound(before, m)) << "frame " << frame;
      ASSERT_TRUE(FighterIsSound(game.white, m.phase)) << "frame " << frame;
      ASSERT_TRUE(FighterIsSound(game.black, m.phase)) << "frame " << frame;
      if (game.inMatch == 0) {
        ASSERT_TRUE(m.phase == M::MatchOver && m.phaseFrame == 240) << "frame " << frame;
        ++summary.matches;
        pressOdds = kTitleOdds;
      }
    } else {
      ++summary.titleFrames;
      if (game.inMatch == 1) pressOdds = kPressOdds[rng.Next() % 5];
    }
    // Now and then, what was drawn: the black frame of the left health bar
    // in a match, the white background of the title.
    if (frame % 997 == 0) {
      ++summary.pictureChecks;
      const uint32_t expected = wasInMatch == 1 ? 0x000000 : 0xFFFFFF;
      ASSERT_EQ(PixelAt(8, 8), expected) << "frame " << frame;
    }
    wasInMatch = game.inMatch;
    if (frame == warmUpEnd) warmBytes = ResidentBytes();
    if (frames >= 10 && (frame + 1) % (frames / 10) == 0) {
      std::printf("soak: frame %" PRId64 ", resident memory %.1f MB\n", frame + 1,
                  static_cast<double>(ResidentBytes()) / 1048576.0);
      std::fflush(stdout);
    }
  }
  const size_t endBytes = ResidentBytes();
  std::printf("soak: %" PRId64 " frames (%" PRId64 " in matches, %" PRId64
              " on the title), %d matches, %d picture checks\n"
              "soak: rounds ended by knock-out %d, double knock-out %d, time-up %d\n"
              "soak: resident memory %.1f MB after warm-up, %.1f MB at the end\n",
              frames, summary.matchFrames, summary.titleFrames, summary.matches,
              summary.pictureChecks, summary.phasesEntered[static_cast<size_t>(M::KnockOut)],
              summary.phasesEntered[static_cast<size_t>(M::DoubleKnockOut)],
              summary.phasesEntered[static_cast<size_t>(M::TimeUp)],
              static_cast<double>(warmBytes) / 1048576.0,
              static_cast<double>(endBytes) / 1048576.0);
  RecordProperty("matches", summary.matches);
  EXPECT_GT(summary.matches, 0);
  EXPECT_GT(summary.phasesEntered[static_cast<size_t>(M::KnockOut)], 0);
  ASSERT_GT(warmBytes, 0u);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back in its quarantine, so resident
  // memory says nothing about leaks there; LeakSanitizer checks them at exit.
  std::printf("soak: memory growth not judged under AddressSanitizer\n");
#else
  EXPECT_LE(endBytes, warmBytes + kAllowedGrowthBytes);
#endif
}
}  // namespace
