// Fonts and outlined text on SDL_ttf. Font files are "registered" by family
// name so that fonts can be created by face, as the game asks for them.
#include <SDL_ttf.h>

#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/sdl_kit.h"

namespace {
constexpr int kPathLength = 512;
constexpr int kFamilyLength = 128;
constexpr int kRegisteredMax = 16;

struct RegisteredFont {
  bool used;
  char path[kPathLength];
  char family[kFamilyLength];
};
RegisteredFont registered[kRegisteredMax];

// When the game's own face is missing, text must still show: any of these will do.
constexpr const char* kSubstituteFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

struct FontObject {
  TTF_Font* plain;
  TTF_Font* outlined;  // nullptr when the font has no outline
  int edge;
};

// Rendered texts by (font, text, colour, edge colour); text is drawn every
// frame and rasterising it each time would cost more than the rest of a frame.
constexpr int kCacheEntries = 64;
constexpr int kCachedTextLength = 128;
struct CachedText {
  SDL_Texture* texture;  // nullptr: free entry
  const FontObject* object;
  KitHandle font;
  Colour colour;
  Colour edgeColour;
  uint32_t lastUsed;
  char text[kCachedTextLength];
};
CachedText cache[kCacheEntries];
uint32_t cacheClock = 0;

RegisteredFont* FindRegistered(const char* path) {
  for (RegisteredFont& r : registered)
    if (r.used && std::strcmp(r.path, path) == 0) return &r;
  return nullptr;
}

const char* RegisteredPathOfFamily(const char* face) {
  for (const RegisteredFont& r : registered)
    if (r.used && SDL_strcasecmp(r.family, face) == 0) return r.path;
  return nullptr;
}

const char* SubstitutePath() {
  for (const char* path : kSubstituteFonts) {
    SDL_RWops* file = OpenGameFile(path);
    if (!file) continue;
    SDL_RWclose(file);
    return path;
  }
  return nullptr;
}

// The font closes the file when it is closed, or at once when it fails to open.
TTF_Font* OpenFont(const char* path, int size) {
  SDL_RWops* file = OpenGameFile(path);
  return file ? TTF_OpenFontRW(file, 1, size) : nullptr;
}

SDL_Color ToSdlColour(Colour c) {
  return SDL_Color{static_cast<Uint8>(c >> 16 & 0xffU), static_cast<Uint8>(c >> 8 & 0xffU),
                   static_cast<Uint8>(c & 0xffU), 255};
}

void FreeCacheEntry(CachedText& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.texture = nullptr;
}

// The outline is drawn first, in the edge colour, and the plain glyphs over it
// shifted by the edge width, into one surface with a transparent background.
SDL_Texture* RenderText(const FontObject& font, const char* text, Colour colour,
                        Colour edgeColour) {
  SDL_Surface* glyphs = TTF_RenderText_Solid(font.plain, text, ToSdlColour(colour));
  if (!glyphs) return nullptr;
  SDL_Surface* edge =
      font.outlined ? TTF_RenderText_Solid(font.outlined, text, ToSdlColour(edgeColour)) : nullptr;
  const int w = edge ? edge->w : glyphs->w;
  const int h = edge ? edge->h : glyphs->h;
  SDL_Surface* both = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = nullptr;
  if (both) {
    SDL_FillRect(both, nullptr, 0);
    if (edge) SDL_BlitSurface(edge, nullptr, both, nullptr);
    SDL_Rect at{font.outlined ? font.edge : 0, font.outlined ? font.edge : 0, 0, 0};
    SDL_BlitSurface(glyphs, nullptr, both, &at);
    texture = SDL_CreateTextureFromSurface(kit.renderer, both);
    SDL_FreeSurface(both);
  }
  if (edge) SDL_FreeSurface(edge);
  SDL_FreeSurface(glyphs);
  return texture;
}

CachedText* FindCached(KitHandle font, const char* text, Colour colour, Colour edgeColour) {
  for (CachedText& e : cache)
    if (e.texture && e.font == font && e.colour == colour && e.edgeColour == edgeColour &&
        std::strcmp(e.text, text) == 0)
      return &e;
  return nullptr;
}

CachedText& LeastRecentlyUsed() {
  CachedText* oldest = &cache[0];
  for (CachedText& e : cache) {
    if (!e.texture) return e;
    if (e.lastUsed < oldest->lastUsed) oldest = &e;
  }
  return *oldest;
}

// A cached texture for the text, or a fresh one the caller must destroy
// (owned = true) for texts too long to cache.
SDL_Texture* TextTexture(const FontObject& font, KitHandle handle, const char* text, Colour colour,
                         Colour edgeColour, bool* owned) {
  *owned = false;
  if (CachedText* hit = FindCached(handle, text, colour, edgeColour)) {
    hit->lastUsed = ++cacheClock;
    return hit->texture;
  }
  SDL_Texture* texture = RenderText(font, text, colour, edgeColour);
  if (!texture) return nullptr;
  if (std::strlen(text) >= kCachedTextLength) {
    *owned = true;
    return texture;
  }
  CachedText& slot = LeastRecentlyUsed();
  FreeCacheEntry(slot);
  slot.texture = texture;
  slot.object = &font;
  slot.font = handle;
  slot.colour = colour;
  slot.edgeColour = edgeColour;
  slot.lastUsed = ++cacheClock;
  SDL_strlcpy(slot.text, text, sizeof slot.text);
  return texture;
}

void ForgetCachedTextsOf(const FontObject* object) {
  for (CachedText& e : cache)
    if (e.texture && e.object == object) FreeCacheEntry(e);
}

void ForgetAllCachedTexts() {
  for (CachedText& e : cache) FreeCacheEntry(e);
}
}  // namespace

bool StartText() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

void StopText() {
  ForgetAllCachedTexts();
  if (TTF_WasInit() > 0) TTF_Quit();
}

void DestroyFontObject(void* object) {
  auto* font = static_cast<FontObject*>(object);
  ForgetCachedTextsOf(font);
  if (font->outlined) TTF_CloseFont(font->outlined);
  TTF_CloseFont(font->plain);
  delete font;
}

int RegisterFontFile(const char* path) {
  if (path) SDL_strlcpy(kit.lastFontFile, path, sizeof kit.lastFontFile);
  if (!path || TTF_WasInit() <= 0 || std::strlen(path) >= kPathLength) return 0;
  if (FindRegistered(path)) return 1;
  TTF_Font* font = OpenFont(path, 12);
  if (!font) return 0;
  const char* family = TTF_FontFaceFamilyName(font);
  RegisteredFont* slot = nullptr;
  for (RegisteredFont& r : registered)
    if (!r.used) {
      slot = &r;
      break;
    }
  if (slot && family) {
    slot->used = true;
    SDL_strlcpy(slot->path, path, sizeof slot->path);
    SDL_strlcpy(slot->family, family, sizeof slot->family);
  }
  TTF_CloseFont(font);
  return slot && family ? 1 : 0;
}

int UnregisterFontFile(const char* path) {
  if (path) SDL_strlcpy(kit.lastFontFile, path, sizeof kit.lastFontFile);
  RegisteredFont* r = path ? FindRegistered(path) : nullptr;
  if (!r) return 0;
  r->used = false;
  return 1;
}

KitHandle CreateFontToHandle(const char* face, int size, int, int fontType, int, int edgeSize,
                             int italic, KitHandle) {
  if (!kit.started || !face || size <= 0) return kNoHandle;
  const char* path = RegisteredPathOfFamily(face);
  if (!path) path = SubstitutePath();
  if (!path) return kNoHandle;
  // Bit 0 of the font type asks for an outline; a width above 1 implies one.
  const bool outline = (fontType & 1) != 0 || edgeSize > 1;
  const int edge = outline ? (edgeSize > 0 ? edgeSize : 1) : 0;
  TTF_Font* plain = OpenFont(path, size);
  TTF_Font* outlined = edge > 0 ? OpenFont(path, size) : nullptr;
  if (!plain || (edge > 0 && !outlined)) {
    if (plain) TTF_CloseFont(plain);
    if (outlined) TTF_CloseFont(outlined);
    return kNoHandle;
  }
  if (outlined) TTF_SetFontOutline(outlined, edge);
  if (italic) {
    TTF_SetFontStyle(plain, TTF_STYLE_ITALIC);
    if (outlined) TTF_SetFontStyle(outlined, TTF_STYLE_ITALIC);
  }
  // Like every other load, running out of memory yields no handle, not an abort.
  auto* object = new (std::nothrow) FontObject{plain, outlined, edge};
  if (!object) {
    if (outlined) TTF_CloseFont(outlined);
    TTF_CloseFont(plain);
    return kNoHandle;
  }
  const KitHandle handle = AddHandle(HandleKind::Font, object);
  if (handle == kNoHandle) DestroyFontObject(object);
  return handle;
}

int DrawTextWithFont(int x, int y, const char* text, Colour colour, KitHandle font,
                     Colour edgeColour, int) {
  const auto* object = static_cast<const FontObject*>(LookUpHandle(font, HandleKind::Font));
  if (!object || !text) return -1;
  if (text[0] == '\0') return 0;
  // Rasterised now, so that a text that cannot be drawn fails here as it
  // would have drawn at once; the draw itself finds it in the cache.
  bool owned = false;
  SDL_Texture* texture = TextTexture(*object, font, text, colour, edgeColour, &owned);
  if (!texture) return -1;
  if (owned) SDL_DestroyTexture(texture);
  DrawCall call{};
  call.kind = DrawKind::Text;
  std::memcpy(call.brightness, kit.brightness, sizeof call.brightness);
  call.x1 = x;
  call.y1 = y;
  call.colour = colour;
  call.edgeColour = edgeColour;
  call.handle = font;
  RecordDraw(call, text);
  return 0;
}

void ExecuteText(const DrawCall& call, const char* text) {
  const auto* object = static_cast<const FontObject*>(LookUpHandle(call.handle, HandleKind::Font));
  if (!object) return;
  bool owned = false;
  SDL_Texture* texture =
      TextTexture(*object, call.handle, text, call.colour, call.edgeColour, &owned);
  if (!texture) return;
  SDL_Rect dest{call.x1, call.y1, 0, 0};
  SDL_QueryTexture(texture, nullptr, nullptr, &dest.w, &dest.h);
  SDL_SetTextureColorMod(texture, kit.brightness[0], kit.brightness[1], kit.brightness[2]);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(kit.renderer, texture, nullptr, &dest);
  if (owned) SDL_DestroyTexture(texture);
}
