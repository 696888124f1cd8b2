// Joypads and the keyboard.
#include "platform/platform.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_kit.h"

namespace {
// At most this many pads are opened; callers number them from 1 to padCount.
constexpr int kMaxPads = 16;

// A stored pad has exactly one of the two set: the controller when SDL opens one, otherwise the
// joystick.
struct Pad {
  SDL_GameController* controller;  // a pad SDL knows the layout of
  SDL_Joystick* joystick;          // any other pad, read by raw button number
};

Pad pads[kMaxPads];
int padCount = 0;

// Buttons 0..9 in the order the game numbers them (bit 4 + k).
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

// Directions take bits 0..3; buttons start at bit 4.
constexpr int32_t kDown = 0x1;
constexpr int32_t kLeft = 0x2;
constexpr int32_t kRight = 0x4;
constexpr int32_t kUp = 0x8;

// Pad 0, a negative number or one past padCount gives nullptr, and callers then report nothing
// pressed.
Pad* FindPad(int pad) { return pad >= 1 && pad <= padCount ? &pads[pad - 1] : nullptr; }

// Axis 0 is X and 1 is Y; a joystick without that axis reads 0, which StickFromRaw keeps at 0.
int32_t RawAxis(const Pad& p, int axis) {
  if (p.controller)
    return SDL_GameControllerGetAxis(
        p.controller, axis == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY);
  return SDL_JoystickNumAxes(p.joystick) > axis ? SDL_JoystickGetAxis(p.joystick, axis) : 0;
}

// A diagonal hat position sets two direction bits at once.
int32_t HatDirections(Uint8 hat) {
  return ((hat & SDL_HAT_DOWN) ? kDown : 0) | ((hat & SDL_HAT_LEFT) ? kLeft : 0) |
         ((hat & SDL_HAT_RIGHT) ? kRight : 0) | ((hat & SDL_HAT_UP) ? kUp : 0);
}
}  // namespace

// A raw stick value -32768..32767 as -1000..1000 with a 35 % dead zone.
int32_t StickFromRaw(int32_t v) {
  // 21299 is 32767 - 11468, so the live range maps onto 0..1000: a raw 21918 gives (21918 - 11468)
  // * 1000 / 21299 = 490.
  constexpr int32_t kDeadZone = 11468;
  if (v <= -32768) return -1000;
  if (v >= 32767) return 1000;
  if (v > kDeadZone) return (v - kDeadZone) * 1000 / 21299;
  if (v < -kDeadZone) return (v + kDeadZone) * 1000 / 21299;
  return 0;
}

void StartInput() {
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  // Pads are counted once, here; one plugged in later is never read.
  padCount = 0;
  const int found = SDL_NumJoysticks();
  for (int i = 0; i < found && padCount < kMaxPads; ++i) {
    Pad p{nullptr, nullptr};
    if (SDL_IsGameController(i)) p.controller = SDL_GameControllerOpen(i);
    // A controller that fails to open is tried again as a plain joystick; a pad that opens as
    // neither is skipped.
    if (!p.controller) p.joystick = SDL_JoystickOpen(i);
    if (p.controller || p.joystick) pads[padCount++] = p;
  }
}

void StopInput() {
  for (int i = 0; i < padCount; ++i) {
    if (pads[i].controller) SDL_GameControllerClose(pads[i].controller);
    if (pads[i].joystick) SDL_JoystickClose(pads[i].joystick);
    pads[i] = Pad{nullptr, nullptr};
  }
  padCount = 0;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

int GetPadCount() { return padCount; }

int32_t GetPadState(int pad) {
  const Pad* p = FindPad(pad);
  if (!p) return 0;
  int32_t bits = 0;
  if (p->controller) {
    // Button k sets bit 4 + k: A gives 0x10, the right stick 0x2000.
    for (int k = 0; k < 10; ++k)
      if (SDL_GameControllerGetButton(p->controller, kControllerButtons[k])) bits |= 0x10 << k;
    SDL_GameController* c = p->controller;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= kDown;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= kLeft;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= kRight;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= kUp;
  } else {
    const int buttons = SDL_JoystickNumButtons(p->joystick);
    // Stopping at 28 buttons keeps 0x10U << k within 32 bits, the last reaching bit 31; the shift
    // is unsigned to avoid signed overflow.
    for (int k = 0; k < buttons && k < 28; ++k)
      if (SDL_JoystickGetButton(p->joystick, k)) bits |= static_cast<int32_t>(0x10U << k);
    if (SDL_JoystickNumHats(p->joystick) > 0)
      bits |= HatDirections(SDL_JoystickGetHat(p->joystick, 0));
  }
  // The stick counts as a direction too, beyond its dead zone.
  const int32_t x = StickFromRaw(RawAxis(*p, 0));
  const int32_t y = StickFromRaw(RawAxis(*p, 1));
  // Stick directions are ORed with the d-pad or hat bits, so holding both still sets one bit.
  if (x < 0) bits |= kLeft;
  if (x > 0) bits |= kRight;
  if (y < 0) bits |= kUp;
  if (y > 0) bits |= kDown;
  return bits;
}

// Both outputs are zeroed first, so an unknown pad reads as a centred stick; the result is always
// 0.
int GetPadAnalog(int* x, int* y, int pad) {
  *x = 0;
  *y = 0;
  const Pad* p = FindPad(pad);
  if (!p) return 0;
  // SDL already reports y positive downward.
  *x = StickFromRaw(RawAxis(*p, 0));
  *y = StickFromRaw(RawAxis(*p, 1));
  return 0;
}

int GetKeyStateAll(int8_t* keys) {
  // The buffer must hold 256 entries, indexed by DirectInput code.
  for (int i = 0; i < 256; ++i) keys[i] = 0;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    // Code 0 marks a key with no DirectInput code, so it is never set.
    const uint8_t dik = DikFromScancode(static_cast<SDL_Scancode>(sc));
    if (dik && state[sc]) keys[dik] = 1;
  }
  return 0;
}

int LoadPadMappings(const char* path) {
  // The loader needs the joystick layer; it is kept up until the kit ends.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    return -1;
  // SDL's own result passes through: the number of mappings added, or -1 on failure.
  return SDL_GameControllerAddMappingsFromFile(path);
}
