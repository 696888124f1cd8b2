/*
 * Checks the input half of the SDL kit. It covers StickFromRaw's scaling of raw axis values,
 * DikFromScancode's table from SDL scan codes to key numbers, and pad reading through a virtual
 * SDL game controller. The pad tests set the virtual device's buttons and axes, call Update, and
 * only then read GetPadState, GetPadAnalog and GetPadCount. Pads are numbered from 1 in these
 * calls, and pad 2 never exists, so it reads as zero.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/platform.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_kit.h"

TEST(StickFromRaw, DeadZoneAndLinearRise) {
  struct Case {
    int32_t raw, expected;
  };
  // The cases fix a dead zone through ±11469 and a rise that gives 1 at 11490 and 489 at 21900.
  // Both -32767 and -32768 give -1000, so the negative end matches 32767's 1000.
  const Case cases[] = {{0, 0},          {11468, 0},        {-11468, 0},     {11469, 0},
                        {11490, 1},      {21900, 489},      {32767, 1000},   {-32768, -1000},
                        {-32767, -1000}, {-11490, -1},      {-21900, -489}};
  for (const Case& c : cases) EXPECT_EQ(StickFromRaw(c.raw), c.expected) << c.raw;
}

TEST(KeyMap, KeysAreFoundByPositionUnderTheirScanCodes) {
  struct Case {
    SDL_Scancode scancode;
    int dik;
  };
  const Case cases[] = {{SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_R, 19},     {SDL_SCANCODE_A, 30},
                        {SDL_SCANCODE_S, 31},      {SDL_SCANCODE_D, 32},     {SDL_SCANCODE_LEFT, 203},
                        {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_UP, 200},
                        {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
                        {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_F12, 88}};
  for (const Case& c : cases) EXPECT_EQ(DikFromScancode(c.scancode), c.dik) << c.scancode;
  // A scan code with no key yields 0, the value the next test skips as unmapped.
  EXPECT_EQ(DikFromScancode(SDL_SCANCODE_UNKNOWN), 0);
}

TEST(KeyMap, NoTwoKeysShareAScanCode) {
  std::set<int> seen;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const int dik = DikFromScancode(static_cast<SDL_Scancode>(sc));
    if (dik == 0) continue;
    EXPECT_TRUE(seen.insert(dik).second) << "scan code " << dik << " twice";
  }
  EXPECT_GE(seen.size(), 100U);  // every key of a standard keyboard
}

namespace {
// A virtual game controller attached before the platform starts, so it is counted.
class VirtualPad : public ::testing::Test {
 protected:
  int device = -1;
  SDL_Joystick* handle = nullptr;

  void SetUp() override {
    // The joystick and controller subsystems are started here so that the virtual device can exist
    // before KitInit runs.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    // Asks for as many axes and buttons as SDL's controller enums define, so every SDL_CONTROLLER_
    // value used below has a slot.
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0);
    ASSERT_EQ(KitInit(), 0);
    // As the game does: without it an unfocused window ignores the pads.
    SetRunInBackground(1);
    handle = SDL_JoystickOpen(device);
    ASSERT_NE(handle, nullptr);
  }
  void TearDown() override {
    if (handle) SDL_JoystickClose(handle);
    KitEnd();
  }
  void Update() {
    SDL_JoystickUpdate();
    ProcessMessages();
  }
};
}  // namespace

TEST_F(VirtualPad, IsCountedAndItsButtonsMapToBitsFromFourUp) {
  EXPECT_EQ(GetPadCount(), 1);
  struct Case {
    SDL_GameControllerButton button;
    int32_t bit;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, 0x10},
                        {SDL_CONTROLLER_BUTTON_B, 0x20},
                        {SDL_CONTROLLER_BUTTON_X, 0x40},
                        {SDL_CONTROLLER_BUTTON_Y, 0x80},
                        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x100},
                        {SDL_CONTROLLER_BUTTON_START, 0x800},
                        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x2000}};
  // Each button is pressed alone and then released, so each expected value is a single bit, and a
  // bit left set would fail the release check.
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(handle, c.button, 1);
    Update();
    EXPECT_EQ(GetPadState(1), c.bit) << c.button;
    SDL_JoystickSetVirtualButton(handle, c.button, 0);
    Update();
    EXPECT_EQ(GetPadState(1), 0) << c.button;
  }
  EXPECT_EQ(GetPadState(2), 0);
}

TEST_F(VirtualPad, StickReadsMinusThousandToThousandDownPositive) {
  SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTY, 5000);
  Update();
  // x and y start at 7 so that a call writing nothing would show. The 5000 on the Y axis lies
  // inside the dead zone and reads 0.
  int x = 7, y = 7;
  GetPadAnalog(&x, &y, 1);
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, 0);
  SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Update();
  GetPadAnalog(&x, &y, 1);
  EXPECT_EQ(y, -1000);  // pushed up
  // Pad 2 does not exist, and both outputs are set to 0 even though x still held 1000.
  GetPadAnalog(&x, &y, 2);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(VirtualPad, APadAttachedAfterStartUpIsNeverCounted) {
  const int later = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(later, 0);
  Update();
  EXPECT_EQ(GetPadCount(), 1);
  EXPECT_EQ(GetPadState(2), 0);
}
