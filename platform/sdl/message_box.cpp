#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

namespace {
// The game's boxes are worded in Japanese and in its own shorthand. An X
// desktop without Japanese fonts draws the Japanese as garbage, and neither
// says which file failed: outside a Japanese locale they are put in plain
// English naming the font file.
struct Wording {
  const char* game;
  const char* english;  // %s: the font file
};
constexpr Wording kWordings[] = {
    {"フォント読込失敗", "Could not load the game's font %s; text is drawn in a stand-in font."},
    {"remove failure", "Could not release the game's font %s."},
};

// The locale that decides messages, as setlocale would find it.
const char* MessageLocale() {
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}
}  // namespace

const char* WordingForLocale(const char* text, const char* locale, const char* fontPath,
                             char* buffer, int size) {
  if (std::strncmp(locale, "ja", 2) == 0) return text;
  for (const Wording& w : kWordings)
    if (std::strcmp(text, w.game) == 0) {
      std::snprintf(buffer, static_cast<size_t>(size), w.english, fontPath);
      return buffer;
    }
  return text;
}

// Modal until dismissed. Where no box can be shown (a headless run) it
// returns at once; the text still goes to stderr so it is not lost.
void ShowMessageBox(const char* text, const char* caption) {
  char buffer[1024];
  text = WordingForLocale(text, MessageLocale(), kit.lastFontFile, buffer, sizeof buffer);
  std::fprintf(stderr, "%s\n", text);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr);
}
