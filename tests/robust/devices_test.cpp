// Devices that are absent or come and go while the whole game runs headless:
// no joypad, a joypad pulled out mid-match, no sound device, the window losing
// focus, and the window closed during a match and at its end.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/entry.h"
#include "app/game.h"
#include "app/loop.h"
#include "audio/bgm.h"
#include "audio/sound_bank.h"
#include "fighter/sprites.h"
#include "match/stage.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"
#include "platform/sdl/sound_voices.h"
#include "tests/robust/robust_support.h"

namespace {
using namespace robust;
using A = FighterAction;

// One pass with the rules checked against the state before it.
bool CheckedPass(const std::string& where) {
  // The state is copied before the pass so that ExpectSoundStep can compare the sound changes
  // against what the pass did to it.
  const GameState before = game;
  const bool goOn = Pass();
  // When Pass returns false the loop is over, so no step is checked for that pass.
  if (goOn) ExpectSoundStep(before, game, where);
  return goOn;
}

// The music tracks in assets/sound/bgm/.
constexpr int kShippedTracks = 4;

// Only the first bgmCount entries are scanned; entries past the count found at start-up are not
// looked at.
bool AnyTrackPlaying() {
  for (int i = 0; i < bgmList.bgmCount; ++i)
    if (SoundStreamPlaying(bgmList.entries[i])) return true;
  return false;
}

// The loop stops at the test's first failure, so one fault does not repeat across every remaining
// pass.
void Passes(int n, const std::string& where) {
  for (int i = 0; i < n && !::testing::Test::HasFailure(); ++i)
    EXPECT_TRUE(CheckedPass(where + " pass " + std::to_string(i)));
}

// Kit and game started as the program does, in a fresh copy of the game folder.
class Devices : public ::testing::Test {
 protected:
  void StartGame() {
    ASSERT_EQ(StartKit(), 0);
    // Start-up must finish within five seconds, the same limit the asset cases use.
    EXPECT_LT(TimedStartUp(), 5.0);
  }
  void EndGame() {
    ShutDown();
    EXPECT_FALSE(fighterSprites.present || stageLayers.present || bgmList.present);
    EXPECT_EQ(KitEnd(), 0);
  }
  // Ends the kit again even when a failed assertion skipped EndGame; its result is ignored because
  // a second end returns -1, as the window-closed test checks.
  void TearDown() override { KitEnd(); }
  GameFolder folder;
};

TEST_F(Devices, WithoutAJoypadTheKeyboardPlaysAndRAndEscapeWork) {
  VirtualPads pads(0);
  StartGame();
  EXPECT_EQ(inputSnapshot.padCount, 0);
  Passes(5, "title");
  HoldKey(SDL_SCANCODE_A, true);
  CheckedPass("start");
  HoldKey(SDL_SCANCODE_A, false);
  ASSERT_EQ(game.inMatch, 1);
  // Holding S throughout while A is pressed on every 50th pass gives six low kicks in the 300
  // passes.
  HoldKey(SDL_SCANCODE_S, true);  // White crouches: its punch is a low kick
  for (int n = 0; n < 300 && !HasFailure(); ++n) {
    HoldKey(SDL_SCANCODE_A, n % 50 == 0);
    CheckedPass("match pass " + std::to_string(n));
  }
  HoldKey(SDL_SCANCODE_A, false);
  HoldKey(SDL_SCANCODE_S, false);
  EXPECT_LT(game.black.hp, kFullHealth) << "the keyboard's low kicks never landed";
  // The count is asserted first so that AnyTrackPlaying has the four shipped tracks to look
  // through.
  ASSERT_EQ(bgmList.bgmCount, kShippedTracks);
  EXPECT_TRUE(AnyTrackPlaying());
  HoldKey(SDL_SCANCODE_R, true);
  CheckedPass("R");
  HoldKey(SDL_SCANCODE_R, false);
  EXPECT_EQ(game.inMatch, 0);
  EXPECT_FALSE(AnyTrackPlaying());
  HoldKey(SDL_SCANCODE_ESCAPE, true);
  EXPECT_FALSE(Pass()) << "Escape ends the loop";
  HoldKey(SDL_SCANCODE_ESCAPE, false);
  EndGame();
}

TEST_F(Devices, AJoypadPulledOutMidMatchReadsAsNoButtonsAndACentredStick) {
  VirtualPads pads(1);
  StartGame();
  EXPECT_EQ(inputSnapshot.padCount, 1);
  Passes(5, "title");
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, true);
  ProcessMessages();
  CheckedPass("start");
  ASSERT_EQ(game.inMatch, 1);
  // 32767 is the axis's full downward value, so the stick reads as held down for the 200 passes.
  pads.Axis(1, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  Passes(200, "held down");
  ASSERT_EQ(game.match.phase, MatchPhase::Combat);
  EXPECT_EQ(game.white.action, A::Shagami) << "the pad's stick did not crouch White";
  EXPECT_EQ(inputSnapshot.padButtons[0], 0x20U | 0x1U) << "button B and the stick's down bit";

  pads.Detach(1);
  // After Detach, the snapshot must read as an idle pad, with no buttons and a centred stick,
  // rather than keep the last values it saw.
  Passes(20, "unplugged");
  EXPECT_EQ(inputSnapshot.padButtons[0], 0U);
  EXPECT_EQ(inputSnapshot.stickX[0], 0);
  EXPECT_EQ(inputSnapshot.stickY[0], 0);
  EXPECT_EQ(inputSnapshot.padCount, 1) << "the count is taken once, at start-up";
  EXPECT_EQ(game.white.action, A::Tachi) << "a centred stick stands White up";
  const int32_t clock = game.match.timeLeft;
  Passes(200, "unplugged, later");
  // The clock drops by one each pass, so 200 passes must take exactly 200 from it.
  EXPECT_EQ(game.match.timeLeft, clock - 200) << "the round goes on";
  EndGame();
  pads.Forget();
}

TEST_F(Devices, WithoutASoundDeviceTheWholeGameRunsSilent) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string previous = old ? old : "";
  // An audio driver name that cannot exist makes the kit's audio start fail while the window and
  // pictures still load.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  VirtualPads pads(1);
  StartGame();
  // Restored right after start-up, since only the kit's start reads the variable.
  setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  const auto* effects = reinterpret_cast<const KitHandle*>(&soundBank);
  // Every effect handle is -1; 22 is the number of handles the sound bank holds.
  for (int i = 0; i < 22; ++i) EXPECT_EQ(effects[i], -1) << "effect " << i;
  EXPECT_EQ(bgmList.bgmCount, kShippedTracks) << "the tracks are found; their loads fail";
  // The tracks are still counted from the folder, but none of their handles can load without a
  // device.
  for (int i = 0; i < kShippedTracks; ++i) EXPECT_EQ(bgmList.entries[i], -1) << "track " << i;
  for (int slot = 0; slot < kSpriteFiles; ++slot) EXPECT_GE(fighterSprites.slots[slot], 0);
  EXPECT_GE(stageLayers.slots[0], 0);
  Passes(45, "title");
  EXPECT_GT(CountColour(kLightRed, 150, 150, 640, 300), 300) << "no title text";
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, true);
  ProcessMessages();
  CheckedPass("start");
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, false);
  ASSERT_EQ(game.inMatch, 1);
  Passes(300, "match");
  EXPECT_EQ(game.match.phase, MatchPhase::Combat);
  EXPECT_EQ(PixelAt(255, 20), kLightGreen) << "the health bar";
  EndGame();
  pads.Forget();
}

TEST_F(Devices, AWindowThatLosesFocusKeepsRunningAndReadingThePad) {
  VirtualPads pads(1);
  StartGame();
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, true);
  ProcessMessages();
  CheckedPass("start");
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, false);
  Passes(190, "match");
  ASSERT_EQ(game.match.phase, MatchPhase::Combat);

  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  event.window.windowID = SDL_GetWindowID(kit.window);
  // The focus-loss event is queued for the game's own message handling, and the window is then
  // minimised and hidden so the kit sees it gone as well.
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  SDL_MinimizeWindow(kit.window);
  SDL_HideWindow(kit.window);
  const int32_t clock = game.match.timeLeft;
  Passes(10, "hidden");
  EXPECT_EQ(SDL_GetKeyboardFocus(), nullptr) << "the window still has the keyboard";
  EXPECT_NE(SDL_GetWindowFlags(kit.window) & SDL_WINDOW_HIDDEN, 0U);
  // Ten passes must take ten from the clock, so the match does not pause while the window is
  // hidden.
  EXPECT_EQ(game.match.timeLeft, clock - 10) << "the round clock stopped";
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, true);
  Passes(3, "punch while hidden");
  // Within three passes the punch held on the pad must turn into White's Blow action, even with
  // the window hidden.
  EXPECT_EQ(game.white.action, A::Blow) << "the pad no longer drives White";
  EndGame();
  pads.Forget();
}

// The whole program, run as main runs it: the pad's held punch starts a match
// on the first pass, and a helper thread closes the window a while later (and
// again every 200 ms, in case its first event came before the kit's start).
class WindowClosed : public ::testing::TestWithParam<Uint32> {};

TEST_P(WindowClosed, DuringAMatchTheProgramShutsDownInOrderAndReturnsZero) {
  GameFolder folder;
  VirtualPads pads(1);
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, true);
  const Uint32 type = GetParam();
  std::atomic<bool> done{false};
  std::thread closer([type, &done] {
    // The first close is pushed after 2.5 seconds, by which time the held punch has started a
    // match; the repeats every 200 ms cover an event lost before the kit started.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    while (!done) {
      SDL_Event event{};
      event.type = type;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&event);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  // RunEntryPoint returns only once the close has ended the loop; done is set after it so the
  // thread stops pushing events and can be joined.
  const int result = RunEntryPoint();
  done = true;
  closer.join();
  pads.Forget();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(game.inMatch, 1) << "the window was to close during the match";
  EXPECT_FALSE(fighterSprites.present || stageLayers.present || bgmList.present);
  // The program already ended the kit on its way out, so ending it again returns -1.
  EXPECT_EQ(KitEnd(), -1) << "the kit was ended";
  std::printf("[ robust ] closed after %u passes\n", game.frameCounter);
}

INSTANTIATE_TEST_SUITE_P(Events, WindowClosed,
                         ::testing::Values(static_cast<Uint32>(SDL_QUIT),
                                           static_cast<Uint32>(SDL_WINDOWEVENT)),
                         [](const auto& p) {
                           // Names the two runs after the event type, so the quit event and the
                           // window-close event each show as their own test.
                           return std::string(p.param == SDL_QUIT ? "Quit" : "WindowClose");
                         });

// A match played out by two pads (White punches, Black crouches, so every
// punch lands), the window closed in the middle of its MatchOver phase. The
// passes are run as the main loop runs them, without the 17 ms pacing.
TEST_F(Devices, WindowClosedDuringMatchOverEndsTheLoopAndShutsDownInOrder) {
  VirtualPads pads(2);
  StartGame();
  ASSERT_EQ(ProcessMessages(), 0);
  // Pad 2 holds its stick down, so Black crouches for the whole match and every punch White throws
  // on pad 1's 40-pass beat lands.
  pads.Axis(2, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  bool ended = false;
  int n = 0;
  for (; n < 8000 && !ended && !HasFailure(); ++n) {
    pads.Button(1, SDL_CONTROLLER_BUTTON_B, n % 40 == 0);
    const GameState before = game;
    ASSERT_TRUE(RunFrame());
    ExpectSoundStep(before, game, "pass " + std::to_string(n));
    // The close is pushed on the pass where MatchOver reaches its 100th frame, and ProcessMessages
    // returns -1 on seeing it, so the loop ends on that same pass.
    if (game.match.phase == MatchPhase::MatchOver && game.match.phaseFrame == 100) {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      event.window.windowID = SDL_GetWindowID(kit.window);
      SDL_PushEvent(&event);
    }
    // Because ended is set before ++n runs, n is the number of passes played when the loop stops;
    // 8000 bounds a match that never ends.
    ended = ProcessMessages() == -1;
  }
  ASSERT_TRUE(ended) << "no close after " << n << " passes";
  EXPECT_EQ(game.match.phase, MatchPhase::MatchOver);
  EXPECT_EQ(game.match.phaseFrame, 100) << "the loop ended on the pass the window closed";
  // Since Black never blocks, White must have won all five rounds and Black none.
  EXPECT_EQ(game.match.whiteWins, 5);
  EXPECT_EQ(game.match.blackWins, 0);
  EXPECT_EQ(game.inMatch, 1);
  std::printf("[ robust ] match played out in %d passes\n", n);
  EndGame();
  pads.Forget();
}
}  // namespace
