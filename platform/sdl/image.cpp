// Images: PNG loading with the colour key settled at load, drawing with
// brightness and mirroring. A handle's object is the image's SDL_Texture.
#include <SDL_image.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"

namespace {
uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Pure black is the colour key: those pixels become fully transparent, whatever
// their own alpha, so a picture may use black as its background.
void ApplyColourKeyBlack(SDL_Surface* argb) {
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] & 0xffffffU) == 0) row[x] = 0;
  }
}

SDL_Texture* TextureFromFile(const char* path) {
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return nullptr;
  ApplyColourKeyBlack(argb);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(kit.renderer, argb);
  SDL_FreeSurface(argb);
  return texture;
}

int Draw(int x, int y, KitHandle image, int transparent, SDL_RendererFlip flip) {
  auto* texture = static_cast<SDL_Texture*>(LookUpHandle(image, HandleKind::Image));
  if (!texture) return -1;
  SDL_Rect dest{x, y, 0, 0};
  SDL_QueryTexture(texture, nullptr, nullptr, &dest.w, &dest.h);
  SDL_SetTextureColorMod(texture, kit.brightness[0], kit.brightness[1], kit.brightness[2]);
  // Every blend mode the game asks for is "no blending": only the image's own
  // transparency decides, and only when the caller wants it.
  SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return SDL_RenderCopyEx(kit.renderer, texture, nullptr, &dest, 0.0, nullptr, flip) == 0 ? 0 : -1;
}
}  // namespace

bool StartImages() {
  // An opaque draw copies the image's alpha into the back buffer; presenting it
  // without blending shows such pixels in their own colour, as an opaque draw must.
  if (kit.screen) SDL_SetTextureBlendMode(kit.screen, SDL_BLENDMODE_NONE);
  return (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
}

void StopImages() { IMG_Quit(); }

void DestroyImageObject(void* object) { SDL_DestroyTexture(static_cast<SDL_Texture*>(object)); }

KitHandle LoadImageFile(const char* path, int) {
  if (!kit.started || !path) return kNoHandle;
  SDL_Texture* texture = TextureFromFile(path);
  if (!texture) return kNoHandle;
  const KitHandle handle = AddHandle(HandleKind::Image, texture);
  if (handle == kNoHandle) SDL_DestroyTexture(texture);
  return handle;
}

int DrawImage(int x, int y, KitHandle image, int transparent) {
  return Draw(x, y, image, transparent, SDL_FLIP_NONE);
}

int DrawImageMirrored(int x, int y, KitHandle image, int transparent) {
  return Draw(x, y, image, transparent, SDL_FLIP_HORIZONTAL);
}

int SetDrawBrightness(int r, int g, int b) {
  kit.brightness[0] = ClampByte(r);
  kit.brightness[1] = ClampByte(g);
  kit.brightness[2] = ClampByte(b);
  return 0;
}

int SetBlendMode(int mode, int parameter) {
  kit.blendMode = mode;
  kit.blendParameter = ClampByte(parameter);
  return 0;
}
