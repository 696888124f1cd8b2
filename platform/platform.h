#pragma once
// The whole contract between the game and the machine. Game code calls only
// these; platform/sdl implements them on SDL2, platform/fake records them for
// tests. Results follow the old kit conventions the game was written against:
// 0 for success, -1 for failure or an invalid handle, handles >= 0.
#include <cstdint>

#include "common/types.h"

// --- Start and end -------------------------------------------------------
int SetLogFileOutput(int enabled);
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int SetWindowTitle(const char* caption);
// How the picture reaches the screen, chosen before KitInit. Scale 0 is full
// screen (the default), n >= 1 a window n times the picture's size, -1 a
// window at the largest whole scale that fits the screen.
int SetWindowedScale(int scale);
// 0: the picture fills the screen keeping its shape (the default); 1: whole
// multiples only, every pixel square, with a border.
int SetScaleMode(int mode);
int KitInit();  // 0 on success, -1 on failure (already undone)
int SetRunInBackground(int enabled);
int SelectDrawTarget(int target);  // -2: the back buffer
int KitEnd();

// --- Loop ----------------------------------------------------------------
int ProcessMessages();  // -1 once the window has been closed
int32_t GetMillis();    // 31-bit millisecond clock, wraps to 0
// Milliseconds from `mark` to `now` on the 31-bit clock, correct across its wrap.
inline int32_t MillisBetween(int32_t mark, int32_t now) {
  return static_cast<int32_t>((static_cast<uint32_t>(now) - static_cast<uint32_t>(mark)) &
                              0x7fffffffU);
}
int WaitMillis(int ms);
void NapBriefly();  // sleeps until just after the millisecond clock next ticks
// Returns once `ms` milliseconds have passed on GetMillis since `mark`, just
// after the tick: one long sleep, then NapBriefly over the last ticks.
void WaitUntilMillisSince(int32_t mark, int ms);
int FillBox(int x1, int y1, int x2, int y2, Colour colour, int filled);
int FlipScreen();

// --- Operating system ------------------------------------------------------
int RegisterFontFile(const char* path);    // > 0 on success
int UnregisterFontFile(const char* path);  // non-zero on success
void ShowMessageBox(const char* text, const char* caption);
uint32_t GetUnixTime();  // low 32 bits of seconds since 1970

// --- Fonts and text --------------------------------------------------------
KitHandle CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                             int edgeSize, int italic, KitHandle reuse);
int DrawTextWithFont(int x, int y, const char* text, Colour colour, KitHandle font,
                     Colour edgeColour, int vertical);
// printf-style into a 2048-byte buffer, then DrawTextWithFont with a black edge.
int DrawFormattedText(int x, int y, Colour colour, KitHandle font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// --- Input -----------------------------------------------------------------
int GetPadCount();
int32_t GetPadState(int pad);  // bit 4 + k: button k held
int GetPadAnalog(int* x, int* y, int pad);
int GetKeyStateAll(int8_t* keys256);  // indexed by DirectInput scan code
// The scan code of a key by its name ("A", "Left", "Space", "F1"; any case),
// -1 for a name no key has.
int KeyCodeFromName(const char* name);
// Teaches the joypad layer the controller mappings in a file of SDL's
// mapping format; the number of mappings added, or -1 when it cannot be read.
int LoadPadMappings(const char* path);

// --- Images ----------------------------------------------------------------
KitHandle LoadImageFile(const char* path, int flags);
int DeleteImage(KitHandle handle, int flags);  // frees any kind of handle
int DrawImage(int x, int y, KitHandle image, int transparent);
int DrawImageMirrored(int x, int y, KitHandle image, int transparent);
int SetDrawBrightness(int r, int g, int b);
int SetBlendMode(int mode, int parameter);

// --- Sound -----------------------------------------------------------------
int SetSoundLoadMode(int mode);  // 0: decoded into memory, 3: streamed
KitHandle LoadSoundFile(const char* path, int buffers, KitHandle reuse);
int SetSoundVolume(int volume, KitHandle sound);
int PlaySoundHandle(KitHandle sound, int playType, int restart);  // 1 once, 3 loop
int StopSoundHandle(KitHandle sound);

// --- Not kit operations: for tests, tools and benchmarks -------------------
// Copies the 640x480 back buffer as 0xRRGGBB values, row by row.
int ReadScreenPixels(uint32_t* pixels);
int SaveScreenPng(const char* path);
