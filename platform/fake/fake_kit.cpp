/*
 * Implements the platform calls against one file-scope FakeKit. Each call appends a formatted
 * entry to its log and answers from scripted fields. Files take handle numbers from one counter
 * and count as live until DeleteImage removes them, so drawing or playing an unknown handle
 * returns -1. The clock moves only when the code under test waits or naps. Hooks inside
 * ProcessMessages and FlipScreen let a test act between passes, and FakeCalls and FakeCallNames
 * read the log back.
 */
#include "platform/fake/fake_kit.h"

#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

namespace {
// ResetFake replaces this whole, including the log, the hooks and the handle counter.
FakeKit fake;

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...) {
  // vsnprintf cuts longer entries to fit and still ends them with a terminator.
  char buffer[2300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  fake.log.emplace_back(buffer);
}

KitHandle NewHandle(const char* path) {
  // A missing path takes no number, so the handles loaded after it keep their numbers.
  if (fake.missingFiles.count(path)) return kNoHandle;
  const KitHandle h = fake.nextHandle++;
  fake.liveHandles.insert(h);
  return h;
}

// Pads are 1-based and capped at the array size. With padCount 2, pad 1 reads padState[0] and pad
// 2 reads padState[1], while pads 0 and 3 read as idle.
bool ValidPad(int pad) { return pad >= 1 && pad <= fake.padCount && pad <= 16; }
}  // namespace

FakeKit& Fake() { return fake; }
void ResetFake() { fake = FakeKit{}; }

std::vector<std::string> FakeCalls(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& entry : fake.log)
    if (entry.compare(0, name.size() + 1, name + "(") == 0) out.push_back(entry);
  return out;
}

std::vector<std::string> FakeCallNames() {
  std::vector<std::string> out;
  for (const std::string& entry : fake.log) out.push_back(entry.substr(0, entry.find('(')));
  return out;
}

int SetLogFileOutput(int enabled) {
  Record("SetLogFileOutput(%d)", enabled);
  return 0;
}
int SetScreenMode(int width, int height, int colourBits, int refreshRate) {
  Record("SetScreenMode(%d,%d,%d,%d)", width, height, colourBits, refreshRate);
  return 0;
}
int SetWindowTitle(const char* caption) {
  Record("SetWindowTitle(%s)", caption);
  return 0;
}
int SetWindowedScale(int scale) {
  Record("SetWindowedScale(%d)", scale);
  // -1 and every value above it are accepted; anything below fails.
  return scale >= -1 ? 0 : -1;
}
int SetScaleMode(int mode) {
  Record("SetScaleMode(%d)", mode);
  return mode == 0 || mode == 1 ? 0 : -1;
}
int KitInit() {
  Record("KitInit()");
  return fake.initResult;
}
int SetRunInBackground(int enabled) {
  Record("SetRunInBackground(%d)", enabled);
  return 0;
}
int SelectDrawTarget(int target) {
  Record("SelectDrawTarget(%d)", target);
  return 0;
}
int KitEnd() {
  Record("KitEnd()");
  return 0;
}

int ProcessMessages() {
  ++fake.pumpCount;
  if (fake.onProcessMessages) fake.onProcessMessages();
  // With closeAtPump 3, calls 1 and 2 return 0, and call 3 and every later one return -1. The hook
  // runs before this check, so it can set closeAtPump to close on this very call.
  const bool closed = fake.closeAtPump > 0 && fake.pumpCount >= fake.closeAtPump;
  Record("ProcessMessages()=%d", closed ? -1 : 0);
  return closed ? -1 : 0;
}
// Microseconds become milliseconds, masked to 31 bits so the clock wraps to 0.
int32_t GetMillis() { return static_cast<int32_t>((fake.micros / 1000) & 0x7fffffff); }
int WaitMillis(int ms) {
  fake.micros += static_cast<int64_t>(ms) * 1000;
  return 0;
}
// napMicros must stay above 0, or the loop below never ends.
void NapBriefly() { fake.micros += fake.napMicros; }
// From micros 0 with mark 0, a 16 ms wait takes 32 naps of 500 µs and returns at exactly 16 ms.
void WaitUntilMillisSince(int32_t mark, int ms) {
  while (MillisBetween(mark, GetMillis()) < ms) NapBriefly();
}
int FillBox(int x1, int y1, int x2, int y2, Colour colour, int filled) {
  if (fake.recordDraws) Record("FillBox(%d,%d,%d,%d,0x%06X,%d)", x1, y1, x2, y2, colour, filled);
  return 0;
}
int FlipScreen() {
  Record("FlipScreen()");
  // The hook runs after the flip is logged, so it sees this frame's entry.
  if (fake.onFlipScreen) fake.onFlipScreen();
  return 0;
}

int RegisterFontFile(const char* path) {
  Record("RegisterFontFile(%s)", path);
  return fake.registerFontResult;
}
int UnregisterFontFile(const char* path) {
  Record("UnregisterFontFile(%s)", path);
  return fake.unregisterFontResult;
}
void ShowMessageBox(const char* text, const char* caption) {
  Record("ShowMessageBox(%s,%s)", text, caption);
}
uint32_t GetUnixTime() { return fake.unixTime; }

KitHandle CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                             int edgeSize, int italic, KitHandle reuse) {
  // Fonts take numbers from the same counter but go into liveFonts, which only DrawTextWithFont
  // checks. missingFiles does not affect them.
  const KitHandle h = fake.nextHandle++;
  fake.liveFonts.insert(h);
  Record("CreateFontToHandle(%s,%d,%d,%d,%d,%d,%d,%d)=%d", face, size, thickness, fontType,
         charSet, edgeSize, italic, reuse, h);
  return h;
}
int DrawTextWithFont(int x, int y, const char* text, Colour colour, KitHandle font,
                     Colour edgeColour, int vertical) {
  if (fake.recordDraws)
    Record("DrawTextWithFont(%d,%d,%s,0x%06X,%d,0x%06X,%d)", x, y, text, colour, font, edgeColour,
           vertical);
  // The result still depends on the font even when recordDraws turns the entry off.
  return fake.liveFonts.count(font) ? 0 : -1;
}

int GetPadCount() { return fake.padCount; }
int32_t GetPadState(int pad) { return ValidPad(pad) ? fake.padState[pad - 1] : 0; }
// Both outputs are zeroed first, so an invalid pad reads as centred.
int GetPadAnalog(int* x, int* y, int pad) {
  *x = 0;
  *y = 0;
  if (ValidPad(pad)) {
    *x = fake.padX[pad - 1];
    *y = fake.padY[pad - 1];
  }
  return 0;
}
int GetKeyStateAll(int8_t* keys256) {
  for (int i = 0; i < 256; ++i) keys256[i] = fake.keys[i] ? 1 : 0;
  return 0;
}

int KeyCodeFromName(const char* name) {
  struct Named {
    const char* name;
    int code;
  };
  // Enough of the keyboard for tests: the letters' row codes and the arrows.
  static constexpr Named kNames[] = {{"A", 0x1E}, {"S", 0x1F}, {"D", 0x20}, {"J", 0x24},
                                     {"K", 0x25}, {"L", 0x26}, {"R", 0x13}, {"Escape", 0x01},
                                     {"Left", 0xCB}, {"Right", 0xCD}, {"Down", 0xD0}, {"Up", 0xC8}};
  for (const Named& n : kNames)
    if (name && std::string(name) == n.name) return n.code;
  return -1;
}
int LoadPadMappings(const char* path) {
  Record("LoadPadMappings(%s)", path);
  return 0;
}

KitHandle LoadImageFile(const char* path, int flags) {
  const KitHandle h = NewHandle(path);
  Record("LoadImageFile(%s,%d)=%d", path, flags, h);
  return h;
}
int DeleteImage(KitHandle handle, int flags) {
  Record("DeleteImage(%d,%d)", handle, flags);
  // erase reports how many it removed, so deleting an unknown or already deleted handle returns
  // -1.
  return fake.liveHandles.erase(handle) ? 0 : -1;
}
int DrawImage(int x, int y, KitHandle image, int transparent) {
  if (fake.recordDraws) Record("DrawImage(%d,%d,%d,%d)", x, y, image, transparent);
  // Liveness is checked even with recordDraws off, so a deleted image still fails.
  return fake.liveHandles.count(image) ? 0 : -1;
}
int DrawImageMirrored(int x, int y, KitHandle image, int transparent) {
  if (fake.recordDraws) Record("DrawImageMirrored(%d,%d,%d,%d)", x, y, image, transparent);
  return fake.liveHandles.count(image) ? 0 : -1;
}
int SetDrawBrightness(int r, int g, int b) {
  if (fake.recordDraws) Record("SetDrawBrightness(%d,%d,%d)", r, g, b);
  return 0;
}
int SetBlendMode(int mode, int parameter) {
  if (fake.recordDraws) Record("SetBlendMode(%d,%d)", mode, parameter);
  return 0;
}

int SetSoundLoadMode(int mode) {
  Record("SetSoundLoadMode(%d)", mode);
  // Only modes above 3 fail.
  return mode > 3 ? -1 : 0;
}
KitHandle LoadSoundFile(const char* path, int buffers, KitHandle reuse) {
  const KitHandle h = NewHandle(path);
  Record("LoadSoundFile(%s,%d,%d)=%d", path, buffers, reuse, h);
  return h;
}
int SetSoundVolume(int volume, KitHandle sound) {
  Record("SetSoundVolume(%d,%d)", volume, sound);
  return fake.liveHandles.count(sound) ? 0 : -1;
}
int PlaySoundHandle(KitHandle sound, int playType, int restart) {
  Record("PlaySoundHandle(%d,%d,%d)", sound, playType, restart);
  return fake.liveHandles.count(sound) ? 0 : -1;
}
int StopSoundHandle(KitHandle sound) {
  Record("StopSoundHandle(%d)", sound);
  return fake.liveHandles.count(sound) ? 0 : -1;
}

// Both fail at once, since the fake keeps no pixels.
int ReadScreenPixels(uint32_t*) { return -1; }
int SaveScreenPng(const char*) { return -1; }
