// Window, back buffer, boxes and presenting.
#include <utility>

#include <SDL_image.h>

#include "platform/platform.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/sdl_kit.h"

// The one state shared by the whole SDL layer: window, renderer, back-buffer texture, game size
// and brightness; the sound and text code read it too, through kit.audioOpen and kit.renderer.
SdlKit kit;

namespace {
// Set by a quit or close event and never cleared by polling, so ProcessMessages keeps returning -1
// until KitInit starts afresh.
bool windowClosed = false;

// The texture goes before the renderer that made it, and the renderer before its window; the null
// checks let this undo a CreateDisplay that stopped halfway.
void DestroyDisplay() {
  if (kit.screen) SDL_DestroyTexture(kit.screen);
  if (kit.renderer) SDL_DestroyRenderer(kit.renderer);
  if (kit.window) SDL_DestroyWindow(kit.window);
  kit.screen = nullptr;
  kit.renderer = nullptr;
  kit.window = nullptr;
}

// The largest whole scale at which a window still fits the screen's usable area.
int LargestFittingScale() {
  // Example: usable 1920x1040 for a 640x480 game gives min(3, 2) = 2; a screen smaller than the
  // game still gets scale 1.
  SDL_Rect usable{0, 0, kit.width, kit.height};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return SDL_max(1, SDL_min(usable.w / kit.width, usable.h / kit.height));
}

// The game's own picture beside its data; without it the desktop's default stays.
void SetWindowIcon() {
  SDL_Surface* icon = IMG_Load("icon/vornak-quelmir-dumro.png");
  if (!icon) return;
  SDL_SetWindowIcon(kit.window, icon);
  SDL_FreeSurface(icon);
}

SDL_Window* CreateWindowAtScale(int scale) {
  return SDL_CreateWindow(kit.caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          kit.width * scale, kit.height * scale, 0);
}

bool CreateDisplay() {
  // 0 means desktop full screen, -1 the largest fitting scale and a positive value that exact
  // scale; SetWindowedScale refuses anything below -1.
  if (kit.windowedScale != 0) {
    const int scale = kit.windowedScale > 0 ? kit.windowedScale : LargestFittingScale();
    kit.window = CreateWindowAtScale(scale);
  } else {
    // Modern displays have no 640x480 mode: take the desktop's mode and scale the
    // picture up, pixel-exact, keeping 4:3 with black bars.
    const Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    kit.window = SDL_CreateWindow(kit.caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kit.width, kit.height, flags);
  }
  // A scaled or full-screen window that cannot be made falls back to one at the game's own size.
  if (!kit.window) kit.window = CreateWindowAtScale(1);
  if (!kit.window) return false;
  SetWindowIcon();
  // No vsync: presenting must never wait for the display, the game paces itself.
  kit.renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_TARGETTEXTURE);
  // The software renderer is the last resort; without any renderer the start fails.
  if (!kit.renderer) kit.renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_SOFTWARE);
  if (!kit.renderer) return false;
  // The back buffer at the game's resolution: every draw lands here, and FlipScreen scales it onto
  // the window.
  kit.screen = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_TARGET, kit.width, kit.height);
  if (!kit.screen) return false;
  // Cleared to black so the first frame shows no leftover texture contents.
  SDL_SetRenderTarget(kit.renderer, kit.screen);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
  SDL_RenderClear(kit.renderer);
  SDL_ShowCursor(SDL_DISABLE);
  return true;
}

SDL_Rect LetterboxRect() {
  int outW = kit.width;
  int outH = kit.height;
  SDL_GetRendererOutputSize(kit.renderer, &outW, &outH);
  SDL_Rect r{0, 0, outW, outH};
  const int whole = SDL_min(outW / kit.width, outH / kit.height);
  // Mode 1 takes the largest whole multiple that fits, centred; output 1920x1080 with 640x480
  // gives whole 2, so 1280x960 at (320, 60).
  if (kit.scaleMode == 1 && whole >= 1) {
    r.w = kit.width * whole;
    r.h = kit.height * whole;
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
    return r;
  }
  // Otherwise the widest 4:3 picture: 1920*480 > 1080*640, so width 1080*640/480 = 1440 at x 240,
  // full height.
  if (outW * kit.height > outH * kit.width) {
    r.w = outH * kit.width / kit.height;
    r.x = (outW - r.w) / 2;
  } else {
    r.h = outW * kit.height / kit.width;
    r.y = (outH - r.h) / 2;
  }
  return r;
}
}  // namespace

// Each channel of 0xRRGGBB is scaled by its brightness out of 255 with integer division: red 200
// at brightness 128 becomes 25600/255 = 100.
SDL_Color BrightenedColour(Colour colour) {
  auto scale = [](Colour c, int shift, uint8_t bright) {
    return static_cast<Uint8>(((c >> shift) & 0xffU) * bright / 255U);
  };
  return SDL_Color{scale(colour, 16, kit.brightness[0]), scale(colour, 8, kit.brightness[1]),
                   scale(colour, 0, kit.brightness[2]), 255};
}

int SetLogFileOutput(int enabled) {
  // SDL keeps no log file; this only decides whether SDL may print warnings.
  kit.logFile = enabled != 0;
  return 0;
}

// Only records the size; CreateDisplay reads it in KitInit, so a call after start changes the back
// buffer nothing. The colour depth is checked and then ignored.
int SetScreenMode(int width, int height, int colourBits, int) {
  if (width <= 0 || height <= 0) return -1;
  if (colourBits != 8 && colourBits != 16 && colourBits != 32) return -1;
  kit.width = width;
  kit.height = height;
  return 0;
}

int SetWindowTitle(const char* caption) {
  // Kept in the kit, truncated to its size, so a window made later still gets it.
  SDL_strlcpy(kit.caption, caption, sizeof kit.caption);
  if (kit.window) SDL_SetWindowTitle(kit.window, kit.caption);
  return 0;
}

int SetWindowedScale(int scale) {
  if (scale < -1) return -1;
  kit.windowedScale = scale;
  return 0;
}

int SetScaleMode(int mode) {
  if (mode != 0 && mode != 1) return -1;
  kit.scaleMode = mode;
  return 0;
}

int KitInit() {
  if (kit.started) return 0;
  // Set before SDL_Init so start-up warnings are already filtered.
  if (!kit.logFile) SDL_LogSetAllPriority(SDL_LOG_PRIORITY_ERROR);
  // The desktop entry's StartupWMClass names this class; SDL reads it from the
  // environment, where a player's own choice wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "vornak-quelmir-dumro", 0);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  ChooseRenderer("/dev");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return -1;
  // A failed start unwinds what may already be running; DestroyDisplay skips what was never
  // created, and StopText quits only an initialised SDL_ttf.
  if (!CreateDisplay() || !StartImages() || !StartText()) {
    StopText();
    StopImages();
    DestroyDisplay();
    SDL_Quit();
    return -1;
  }
  StartInput();
  // Sound cannot fail the start: StartSound just leaves kit.audioOpen false and every sound call
  // then returns nothing.
  StartSound();
  ResetDrawList();
  kit.presentCount = 0;
  windowClosed = false;
  // Full brightness leaves colours unchanged in BrightenedColour and the text colour mod.
  kit.brightness[0] = kit.brightness[1] = kit.brightness[2] = 255;
  kit.started = true;
  return 0;
}

int SetRunInBackground(int enabled) {
  const char* value = enabled ? "1" : "0";
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, value);
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, enabled ? "0" : "1");
  return 0;
}

int SelectDrawTarget(int target) {
  // Only -2, the back buffer, is accepted.
  if (!kit.started || target != -2) return -1;
  SDL_SetRenderTarget(kit.renderer, kit.screen);
  return 0;
}

int KitEnd() {
  if (!kit.started) return -1;
  // Handles are removed while audio is still open, since DestroySoundObject does nothing once
  // kit.audioOpen is false.
  RemoveAllHandles();
  StopSound();
  StopInput();
  StopText();
  StopImages();
  DestroyDisplay();
  SDL_Quit();
  kit.started = false;
  return 0;
}

namespace {
// F11 and Alt+Enter belong to the window, not the game.
bool IsFullScreenToggle(const SDL_KeyboardEvent& key) {
  // A held key's repeats are ignored so one press flips the window once.
  if (key.repeat) return false;
  if (key.keysym.scancode == SDL_SCANCODE_F11) return true;
  const bool enter = key.keysym.scancode == SDL_SCANCODE_RETURN ||
                     key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

void ToggleFullScreen() {
  if (!kit.window) return;
  const bool full = (SDL_GetWindowFlags(kit.window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(kit.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The window's size changed, so the next FlipScreen must present even an unchanged frame.
  ForgetPresentedFrame();
}
}  // namespace

int ProcessMessages() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN && IsFullScreenToggle(event.key)) ToggleFullScreen();
    if (event.type == SDL_QUIT) windowClosed = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
      windowClosed = true;
    // Anything but a close may have lost or rescaled what the window shows.
    if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_CLOSE)
      ForgetPresentedFrame();
  }
  return windowClosed ? -1 : 0;
}

int FillBox(int x1, int y1, int x2, int y2, Colour colour, int filled) {
  if (!kit.started) return -1;
  // Corners may come in any order; a box of zero width or height draws nothing.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return 0;
  const SDL_Color c = BrightenedColour(colour);
  DrawCall call{};
  call.kind = DrawKind::Box;
  call.flag = filled ? 1 : 0;
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  // Brightness is applied now and packed back into 0xRRGGBB, so ExecuteBox draws the colour as
  // stored.
  call.colour = static_cast<Colour>(c.r) << 16 | static_cast<Colour>(c.g) << 8 | c.b;
  RecordDraw(call, nullptr);
  return 0;
}

void ExecuteBox(const DrawCall& call) {
  // No blending: the box replaces the pixels beneath it.
  SDL_SetRenderDrawBlendMode(kit.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, static_cast<Uint8>(call.colour >> 16 & 0xffU),
                         static_cast<Uint8>(call.colour >> 8 & 0xffU),
                         static_cast<Uint8>(call.colour & 0xffU), 255);
  // The second corner is exclusive: x from 10 to 20 fills 10 pixels.
  const SDL_Rect rect{call.x1, call.y1, call.x2 - call.x1, call.y2 - call.y1};
  if (call.flag)
    SDL_RenderFillRect(kit.renderer, &rect);
  else
    SDL_RenderDrawRect(kit.renderer, &rect);
}

int FlipScreen() {
  if (!kit.started) return -1;
  // A frame identical to the one on screen skips both the flush and the present.
  if (FrameRepeatsPresented()) {
    EndFrameRecord(false);
    return 0;
  }
  FlushDraws();
  ++kit.presentCount;
  // The window is cleared so the letterbox bars are black, then the render target returns to the
  // back buffer for the next frame's draws.
  SDL_SetRenderTarget(kit.renderer, nullptr);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
  SDL_RenderClear(kit.renderer);
  const SDL_Rect dest = LetterboxRect();
  SDL_RenderCopy(kit.renderer, kit.screen, nullptr, &dest);
  SDL_RenderPresent(kit.renderer);
  SDL_SetRenderTarget(kit.renderer, kit.screen);
  EndFrameRecord(true);
  return 0;
}

int ReadScreenPixels(uint32_t* pixels) {
  if (!kit.started) return -1;
  // Recorded draws must reach the back buffer first. The caller's buffer holds width*height
  // values, and the alpha byte is cleared to leave 0xRRGGBB.
  FlushDraws();
  if (SDL_RenderReadPixels(kit.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels,
                           kit.width * 4) != 0)
    return -1;
  for (int i = 0; i < kit.width * kit.height; ++i) pixels[i] &= 0xffffffU;
  return 0;
}

int SaveScreenPng(const char* path) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kit.width, kit.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return -1;
  int result = -1;
  if (ReadScreenPixels(static_cast<uint32_t*>(surface->pixels)) == 0) {
    auto* p = static_cast<uint32_t*>(surface->pixels);
    // Alpha is forced opaque so the saved PNG is not transparent.
    for (int i = 0; i < kit.width * kit.height; ++i) p[i] |= 0xff000000U;
    result = IMG_SavePNG(surface, path) == 0 ? 0 : -1;
  }
  SDL_FreeSurface(surface);
  return result;
}
