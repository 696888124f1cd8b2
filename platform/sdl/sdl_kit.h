#pragma once
// Internal to the SDL back-end: state shared by its files.
#include <SDL.h>

#include <cstdint>

#include "common/types.h"

struct SdlKit {
  // Settings handed over before KitInit.
  int width = kScreenWidth;
  int height = kScreenHeight;
  char caption[256] = "";
  bool logFile = false;
  int windowedScale = 0;  // 0: full screen; -1: the largest scale that fits
  int scaleMode = 0;      // 0: fill keeping 4:3; 1: whole multiples

  bool started = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screen = nullptr;  // the 640x480 back buffer every draw goes to
  bool audioOpen = false;         // false on a machine without sound: all sound is silent

  // Draw state applied to images, boxes and text.
  uint8_t brightness[3] = {255, 255, 255};

  // The font file last registered or released: a failure message names it.
  char lastFontFile[512] = "";

  // Tests turn this off to draw and present every frame, as a reference.
  bool skipRepeatedFrames = true;
  int presentCount = 0;  // frames presented since the kit started
};

extern SdlKit kit;

// One numbering for every kind of handle, so that DeleteImage frees any of them
// and a freed or foreign number is recognised as invalid.
enum class HandleKind : uint8_t { Free, Image, Sound, Font };
KitHandle AddHandle(HandleKind kind, void* object);
void* LookUpHandle(KitHandle handle, HandleKind kind);  // nullptr if invalid or another kind
void* RemoveHandle(KitHandle handle);  // returns the object, nullptr if invalid
// Destroys every live handle's object and empties the table.
void RemoveAllHandles();

// Per-kind teardown, each in the file that owns the kind.
void DestroyImageObject(void* object);
void DestroySoundObject(void* object);
void DestroyFontObject(void* object);

// Start and stop of the subsystems, called by KitInit and KitEnd.
bool StartImages();
void StopImages();
bool StartText();
void StopText();
void StartSound();  // failing to open a device is not an error: the game runs silent
void StopSound();
void StartInput();
void StopInput();

// Opens a regular file for reading without ever blocking; nullptr for a
// missing or unreadable file, a folder, a pipe or a device.
SDL_RWops* OpenGameFile(const char* path);

// True when OpenGL here could only be a software rasterizer: no graphics
// device under `devRoot` (/dev), or LIBGL_ALWAYS_SOFTWARE set (its value given).
bool PreferSoftwareRenderer(const char* devRoot, const char* libglAlwaysSoftware);
// Sets SDL's hints for the renderer before the window is made; `devRoot` is /dev.
void ChooseRenderer(const char* devRoot);

// The text a message box shows under `locale` (a LANG-style name): the game's
// own text in a Japanese locale, elsewhere an English one naming `fontPath`
// (written into `buffer`) for the game's font messages.
const char* WordingForLocale(const char* text, const char* locale, const char* fontPath,
                             char* buffer, int size);

// Converts a kit colour through the current draw brightness.
SDL_Color BrightenedColour(Colour colour);

// A raw stick value -32768..32767 as -1000..1000, 0 inside the 35 % dead zone.
int32_t StickFromRaw(int32_t raw);
