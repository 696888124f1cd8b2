#include "fuzz/media_case.h"

#include <SDL_ttf.h>

#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {
struct Input {
  MediaKind kind;
  uint8_t p[kMediaHeader - 1];
  std::string text;  // font cases only
  std::string file;
};

Input Split(const uint8_t* data, size_t size) {
  Input in{};
  const auto at = [&](size_t i) { return i < size ? data[i] : uint8_t{0}; };
  in.kind = static_cast<MediaKind>(at(0) % kMediaKinds);
  for (size_t i = 1; i < kMediaHeader; ++i) in.p[i - 1] = at(i);
  size_t rest = kMediaHeader;
  if (in.kind == MediaKind::Font) {
    const size_t textLength = in.p[4];
    for (; rest < size && in.text.size() < textLength; ++rest)
      if (data[rest] != 0) in.text += static_cast<char>(data[rest]);
  }
  if (rest < size) in.file.assign(reinterpret_cast<const char*>(data) + rest, size - rest);
  return in;
}

bool Write(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Positions reach well off the screen on every side.
int Coordinate(uint8_t b) { return static_cast<int8_t>(b) * 6; }
// Brightness and volume reach past both ends of their range, which clamps.
int Level(uint8_t b) { return b * 2 - 128; }

// The handle's kind is its own: the other kinds' operations refuse it.
std::string CheckKind(KitHandle h, MediaKind kind) {
  if (kind != MediaKind::Image && DrawImage(0, 0, h, 1) != -1) return "drew a non-image";
  if (kind != MediaKind::Sound && PlaySoundHandle(h, 1, 1) != -1) return "played a non-sound";
  if (kind != MediaKind::Font && DrawTextWithFont(0, 0, "A", kWhite, h, kBlack, 0) != -1)
    return "wrote with a non-font";
  return "";
}

std::string CheckFreed(KitHandle h) {
  if (DeleteImage(h, 0) != 0) return "live handle not freed";
  if (DeleteImage(h, 0) != -1) return "handle freed twice";
  for (MediaKind kind : {MediaKind::Image, MediaKind::Sound, MediaKind::Font}) {
    std::string problem = CheckKind(h, kind);
    if (!problem.empty()) return "after free: " + problem;
  }
  return "";
}

std::string RunImage(const Input& in, bool* loaded) {
  const char* path = "media.png";
  if (!Write(path, in.file)) return "cannot write the file";
  const KitHandle h = LoadImageFile(path, 0);
  *loaded = h != kNoHandle;
  const int x = Coordinate(in.p[0]);
  const int y = Coordinate(in.p[1]);
  SetDrawBrightness(Level(in.p[2]), Level(in.p[3]), Level(in.p[2] ^ in.p[3]));
  const int expected = h == kNoHandle ? -1 : 0;
  for (int transparent : {1, 0}) {
    if (DrawImage(x, y, h, transparent) != expected) return "DrawImage result";
    if (DrawImageMirrored(x, y, h, transparent) != expected) return "DrawImageMirrored result";
  }
  SetDrawBrightness(255, 255, 255);
  if (h == kNoHandle) return "";
  const std::string problem = CheckKind(h, MediaKind::Image);
  return problem.empty() ? CheckFreed(h) : problem;
}

std::string RunSound(const Input& in, bool* loaded) {
  const bool streamed = (in.p[0] & 1) != 0;
  // Music is found by its extension as much as by its bytes.
  const char* path = !streamed ? "media.wav" : (in.p[0] & 2) ? "media.mp3" : "media.ogg";
  if (!Write(path, in.file)) return "cannot write the file";
  SetSoundLoadMode(streamed ? 3 : 0);
  const KitHandle h = LoadSoundFile(path, 3, kNoHandle);
  SetSoundLoadMode(0);
  *loaded = h != kNoHandle;
  if (h == kNoHandle) return PlaySoundHandle(h, 1, 1) == -1 ? "" : "played no handle";
  if (SetSoundVolume(Level(in.p[1]), h) != 0) return "volume refused";
  // Four plays of an in-memory sound cycle through its voices and cut one off.
  for (int play = 0; play < 1 + in.p[2] % 5; ++play) PlaySoundHandle(h, play % 2 ? 3 : 1, 1);
  if (StopSoundHandle(h) != 0) return "stop refused";
  const std::string problem = CheckKind(h, MediaKind::Sound);
  return problem.empty() ? CheckFreed(h) : problem;
}

// The family a font file names, as a registered file is looked up by it.
std::string FamilyOf(const char* path) {
  TTF_Font* font = TTF_OpenFont(path, 12);
  if (!font) return "";
  const char* family = TTF_FontFaceFamilyName(font);
  std::string out = family ? family : "";
  TTF_CloseFont(font);
  return out;
}

std::string RunFont(const Input& in, bool* loaded) {
  const char* path = "media.ttf";
  if (!Write(path, in.file)) return "cannot write the file";
  const int registered = RegisterFontFile(path);
  *loaded = registered > 0;
  // An unregistered face falls back on a substitute: still a font to draw with.
  const std::string face = registered > 0 ? FamilyOf(path) : "NoSuchFace";
  const KitHandle font = CreateFontToHandle(face.c_str(), 1 + in.p[0] % 80, 1, in.p[1] % 4, -1,
                                            in.p[2] % 5, in.p[3] & 1, kNoHandle);
  std::string problem;
  if (font != kNoHandle) {
    const int x = Coordinate(in.p[2]);
    const int y = Coordinate(in.p[3]);
    // The second draw comes from the text cache and must agree with the first.
    const int first = DrawTextWithFont(x, y, in.text.c_str(), kLightRed, font, kBlack, 0);
    const int second = DrawTextWithFont(x, y, in.text.c_str(), kLightRed, font, kBlack, 0);
    if (first != second) problem = "a cached text draws differently";
    if (in.text.empty() && first != 0) problem = "an empty text failed";
    if (problem.empty()) problem = CheckKind(font, MediaKind::Font);
    if (problem.empty()) problem = CheckFreed(font);
  }
  if (UnregisterFontFile(path) != (registered > 0 ? 1 : 0) && problem.empty())
    problem = "unregistering disagrees with registering";
  return problem;
}
}  // namespace

std::string RunMediaCase(const uint8_t* data, size_t size, bool* loaded) {
  const Input in = Split(data, size);
  bool taken = false;
  if (!loaded) loaded = &taken;
  switch (in.kind) {
    case MediaKind::Image: return RunImage(in, loaded);
    case MediaKind::Sound: return RunSound(in, loaded);
    case MediaKind::Font: return RunFont(in, loaded);
  }
  return "";
}
