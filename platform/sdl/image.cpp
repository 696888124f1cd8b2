// Images: PNG loading with the colour key settled at load, drawing with
// brightness and mirroring.
#include <SDL_image.h>

#include <cstddef>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/sdl_kit.h"

namespace {
// A loaded image keeps as a texture only the rectangle outside which every
// pixel is transparent black: stage strips and sprites are mostly transparent,
// and the software renderer blends every pixel it is given. Drawing places the
// rectangle where it lies in the whole picture (and an opaque draw paints the
// rest black), so the result is the same as drawing every pixel.
struct Image {
  SDL_Texture* texture;  // nullptr for a picture with no visible pixel
  int width;             // size of the whole picture
  int height;
  SDL_Rect visible;  // the texture's place within the picture
  bool opaque;       // every pixel of `visible` is opaque: no blending needed
};

uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// In pointer-sized arithmetic: y times the pitch can pass 2^31 bytes.
uint32_t* Row(SDL_Surface* surface, int y) {
  const ptrdiff_t offset = static_cast<ptrdiff_t>(y) * surface->pitch;
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + offset);
}

// Brings a decoded row to ARGB (swapping red and blue for RGBA bytes) and
// applies the colour key: pure black becomes fully transparent, whatever its
// own alpha, so a picture may use black as its background. Branch-free, so the
// compiler can vectorise it: start-up prepares some eighty pictures. Returns
// the OR of the row's pixels, zero for a row that is all transparent black.
uint32_t PrepareRow(uint32_t* row, int width, bool swapRedBlue) {
  if (swapRedBlue)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      row[x] = (p & 0xff00ff00U) | ((p & 0xffU) << 16) | ((p >> 16) & 0xffU);
    }
  uint32_t any = 0;
  for (int x = 0; x < width; ++x) {
    const uint32_t p = (row[x] & 0xffffffU) == 0 ? 0U : row[x];
    row[x] = p;
    any |= p;
  }
  return any;
}

// The loaded picture as ARGB8888: a view over its own pixels where they can
// be brought to that format in place, else a converted copy. Free it before
// `loaded`.
SDL_Surface* ArgbOf(SDL_Surface* loaded, bool* swapRedBlue) {
  const Uint32 format = loaded->format->format;
  const bool inPlace = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
  SDL_Surface* argb =
      inPlace && !SDL_MUSTLOCK(loaded)
          ? SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32,
                                               loaded->pitch, SDL_PIXELFORMAT_ARGB8888)
          : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  *swapRedBlue = argb && argb->pixels == loaded->pixels && format == SDL_PIXELFORMAT_ABGR8888;
  return argb;
}

// Prepares every row (see PrepareRow) and returns the smallest rectangle
// outside which every pixel is transparent black (a transparent pixel that
// keeps a colour counts as inside, since an opaque draw shows it), and whether
// all pixels inside it are fully opaque.
SDL_Rect PrepareAndMeasure(SDL_Surface* argb, bool swapRedBlue, bool* opaque) {
  int left = argb->w, right = -1, top = argb->h, bottom = -1;
  for (int y = 0; y < argb->h; ++y) {
    uint32_t* row = Row(argb, y);
    if (PrepareRow(row, argb->w, swapRedBlue) == 0) continue;
    int first = 0;
    while (row[first] == 0) ++first;
    int last = argb->w - 1;
    while (row[last] == 0) --last;
    if (first < left) left = first;
    if (last > right) right = last;
    if (y < top) top = y;
    bottom = y;
  }
  *opaque = false;
  if (right < 0) return SDL_Rect{0, 0, 0, 0};
  const SDL_Rect rect{left, top, right - left + 1, bottom - top + 1};
  *opaque = true;
  for (int y = rect.y; y < rect.y + rect.h && *opaque; ++y) {
    const uint32_t* row = Row(argb, y);
    for (int x = rect.x; x < rect.x + rect.w; ++x)
      if ((row[x] >> 24) != 0xff) {
        *opaque = false;
        break;
      }
  }
  return rect;
}

// The texture of `rect` within `argb` (ARGB8888).
SDL_Texture* TextureOf(SDL_Surface* argb, const SDL_Rect& rect) {
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
      Row(argb, rect.y) + rect.x, rect.w, rect.h, 32, argb->pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!part) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(kit.renderer, part);
  SDL_FreeSurface(part);
  return texture;
}

// The game's pictures are PNG files of at most 640 pixels a side. A PNG of a
// few kilobytes can declare a picture of gigabytes, which decoding would have
// to hold several times over; its size is read from the header first.
constexpr uint32_t kMaxImageSide = 4096;

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

bool IsPngOfBoundedSize(SDL_RWops* file) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  uint8_t head[24];
  const Sint64 start = SDL_RWtell(file);
  const bool read = SDL_RWread(file, head, 1, sizeof head) == sizeof head;
  SDL_RWseek(file, start, RW_SEEK_SET);
  if (!read || SDL_memcmp(head, kSignature, sizeof kSignature) != 0 ||
      SDL_memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t w = BigEndian32(head + 16);
  const uint32_t h = BigEndian32(head + 20);
  return w <= kMaxImageSide && h <= kMaxImageSide;
}

SDL_Surface* DecodePng(const char* path) {
  SDL_RWops* file = OpenGameFile(path);
  if (!file) return nullptr;
  SDL_Surface* loaded = IsPngOfBoundedSize(file) ? IMG_LoadPNG_RW(file) : nullptr;
  SDL_RWclose(file);
  return loaded;
}

Image* ImageFromFile(const char* path) {
  SDL_Surface* loaded = DecodePng(path);
  if (!loaded) return nullptr;
  bool swapRedBlue = false;
  SDL_Surface* argb = ArgbOf(loaded, &swapRedBlue);
  if (!argb) {
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  auto* image = new (std::nothrow) Image{nullptr, argb->w, argb->h, {0, 0, 0, 0}, false};
  if (image) {
    image->visible = PrepareAndMeasure(argb, swapRedBlue, &image->opaque);
    const bool empty = image->visible.w == 0;
    if (!empty) image->texture = TextureOf(argb, image->visible);
    if (!empty && !image->texture) {
      delete image;
      image = nullptr;
    }
  }
  SDL_FreeSurface(argb);
  SDL_FreeSurface(loaded);
  return image;
}

// An opaque draw shows the transparent black around the visible rectangle too.
void FillAround(const SDL_Rect& whole, const SDL_Rect& inner) {
  SDL_SetRenderDrawBlendMode(kit.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 0);
  if (inner.w == 0) {
    SDL_RenderFillRect(kit.renderer, &whole);
    return;
  }
  const SDL_Rect parts[] = {
      {whole.x, whole.y, whole.w, inner.y - whole.y},
      {whole.x, inner.y + inner.h, whole.w, whole.y + whole.h - inner.y - inner.h},
      {whole.x, inner.y, inner.x - whole.x, inner.h},
      {inner.x + inner.w, inner.y, whole.x + whole.w - inner.x - inner.w, inner.h},
  };
  for (const SDL_Rect& part : parts)
    if (part.w > 0 && part.h > 0) SDL_RenderFillRect(kit.renderer, &part);
}

int Draw(int x, int y, KitHandle handle, int transparent, bool mirrored) {
  if (!LookUpHandle(handle, HandleKind::Image)) return -1;
  DrawCall call{};
  call.kind = mirrored ? DrawKind::MirroredImage : DrawKind::Image;
  call.flag = transparent ? 1 : 0;
  std::memcpy(call.brightness, kit.brightness, sizeof call.brightness);
  call.x1 = x;
  call.y1 = y;
  call.handle = handle;
  RecordDraw(call, nullptr);
  return 0;
}
}  // namespace

void ExecuteImage(const DrawCall& call) {
  const auto* image = static_cast<const Image*>(LookUpHandle(call.handle, HandleKind::Image));
  if (!image) return;
  const bool mirrored = call.kind == DrawKind::MirroredImage;
  const bool transparent = call.flag != 0;
  const int x = call.x1;
  const int y = call.y1;
  // Mirroring flips the visible rectangle within the picture's own rectangle.
  const int left = mirrored ? image->width - image->visible.x - image->visible.w : image->visible.x;
  const SDL_Rect dest{x + left, y + image->visible.y, image->visible.w, image->visible.h};
  if (!transparent) FillAround(SDL_Rect{x, y, image->width, image->height}, dest);
  if (!image->texture) return;
  SDL_Texture* texture = image->texture;
  SDL_SetTextureColorMod(texture, kit.brightness[0], kit.brightness[1], kit.brightness[2]);
  // Every blend mode the game asks for is "no blending": only the image's own
  // transparency decides, and only when the caller wants it.
  const bool blend = transparent && !image->opaque;
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (mirrored)
    SDL_RenderCopyEx(kit.renderer, texture, nullptr, &dest, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
  else
    SDL_RenderCopy(kit.renderer, texture, nullptr, &dest);
}

bool StartImages() {
  // An opaque draw copies the image's alpha into the back buffer; presenting it
  // without blending shows such pixels in their own colour, as an opaque draw must.
  if (kit.screen) SDL_SetTextureBlendMode(kit.screen, SDL_BLENDMODE_NONE);
  return (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
}

void StopImages() { IMG_Quit(); }

void DestroyImageObject(void* object) {
  auto* image = static_cast<Image*>(object);
  if (image->texture) SDL_DestroyTexture(image->texture);
  delete image;
}

KitHandle LoadImageFile(const char* path, int) {
  if (!kit.started || !path) return kNoHandle;
  Image* image = ImageFromFile(path);
  if (!image) return kNoHandle;
  const KitHandle handle = AddHandle(HandleKind::Image, image);
  if (handle == kNoHandle) DestroyImageObject(image);
  return handle;
}

int DrawImage(int x, int y, KitHandle image, int transparent) {
  return Draw(x, y, image, transparent, false);
}

int DrawImageMirrored(int x, int y, KitHandle image, int transparent) {
  return Draw(x, y, image, transparent, true);
}

int SetDrawBrightness(int r, int g, int b) {
  kit.brightness[0] = ClampByte(r);
  kit.brightness[1] = ClampByte(g);
  kit.brightness[2] = ClampByte(b);
  return 0;
}

// The game only ever asks for "no blending" (mode 0), which is how Draw
// always works, so there is no state to keep.
int SetBlendMode(int, int) { return 0; }
