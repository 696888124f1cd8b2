// What the game needs of its shipped sounds, music and font, checked through
// the same SDL libraries the game plays and draws them with. Runs in assets/.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// clang-format off
const char* const kEffectFiles[] = {
  "assulthit", "blowhit",   "bluewin",  "doubleKO", "fight",    "finalround",
  "great",     "guard",     "KO",       "lowhit",   "perfect",  "redwin",
  "round1",    "round2",    "round3",   "round4",   "round5",   "round6",
  "round7",    "round8",    "sweephit", "timeup",
};
// clang-format on
static_assert(std::size(kEffectFiles) == 22);

constexpr const char* kFontPath = "font/FAMania/FAMania2.6.TTF";

// Starts the kit as the game does, and makes sure the mixer and the font
// library are up whether or not the kit's own start-up opened them.
class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Headless by default, also when the runner did not pass the drivers on.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetWindowTitle("asset test");
    ASSERT_EQ(KitInit(), 0);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
      ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
      openedAudio = true;
    }
  }
  void TearDown() override {
    if (openedAudio) Mix_CloseAudio();
    TTF_Quit();
    KitEnd();
  }

  bool openedAudio = false;
};

struct WavData {
  SDL_AudioSpec audio{};
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  ~WavData() { SDL_FreeWAV(bytes); }
};

std::string EffectPath(const char* stem) { return std::string("sound/se/") + stem + ".wav"; }

// Plain 16-bit PCM at 44100 Hz, as the generator writes it: the mixer plays
// other formats too, but a change here means the generator went wrong.
TEST_F(Assets, EveryEffectIsA16BitWavAt44100Hz) {
  for (const char* stem : kEffectFiles) {
    SCOPED_TRACE(stem);
    WavData wav;
    ASSERT_NE(SDL_LoadWAV(EffectPath(stem).c_str(), &wav.audio, &wav.bytes, &wav.length), nullptr)
        << SDL_GetError();
    EXPECT_EQ(wav.audio.format, AUDIO_S16LSB);
    EXPECT_EQ(wav.audio.freq, 44100);
    EXPECT_TRUE(wav.audio.channels == 1 || wav.audio.channels == 2);
    const double seconds =
        static_cast<double>(wav.length) / (2.0 * wav.audio.channels * wav.audio.freq);
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 3.0);  // effects are decoded into memory, three buffers each
  }
}

// Every call is started on the exact frame its text appears, so it must sound
// at once: no leading silence, and loud enough to hear (peak above -3 dBFS).
TEST_F(Assets, EveryEffectSoundsFromItsFirstMillisecondsAndIsNotSilent) {
  for (const char* stem : kEffectFiles) {
    SCOPED_TRACE(stem);
    WavData wav;
    ASSERT_NE(SDL_LoadWAV(EffectPath(stem).c_str(), &wav.audio, &wav.bytes, &wav.length), nullptr);
    ASSERT_EQ(wav.audio.format, AUDIO_S16LSB);
    const size_t count = wav.length / 2;
    std::vector<int16_t> samples(count);
    SDL_memcpy(samples.data(), wav.bytes, count * 2);
    int peak = 0;
    size_t firstAudible = count;
    for (size_t i = 0; i < count; ++i) {
      const int level = std::abs(static_cast<int>(samples[i]));
      peak = std::max(peak, level);
      // -40 dBFS: where a listener hears the sound begin.
      if (firstAudible == count && level > 328) firstAudible = i;
    }
    EXPECT_GT(peak, 23197);
    const double startMs =
        1000.0 * static_cast<double>(firstAudible / wav.audio.channels) / wav.audio.freq;
    EXPECT_LT(startMs, 30.0);
  }
}

TEST_F(Assets, EveryEffectLoadsThroughTheMixer) {
  for (const char* stem : kEffectFiles) {
    SCOPED_TRACE(stem);
    Mix_Chunk* chunk = Mix_LoadWAV(EffectPath(stem).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GT(chunk->alen, 0U);
    Mix_FreeChunk(chunk);
  }
}

std::vector<std::string> MusicFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("sound/bgm", error)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".ogg" || extension == ".mp3") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A match picks one at random: four tracks of a minute and a half or more, so a
// long session does not hear the same loop again and again.
TEST_F(Assets, AtLeastFourMusicTracksOfNinetySecondsOrMoreStreamAndDecode) {
  const std::vector<std::string> files = MusicFiles();
  ASSERT_GE(files.size(), 4U);
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    // Streamed, as the game plays it.
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_GE(Mix_MusicDuration(music), 90.0);
    Mix_FreeMusic(music);
    // Decoded to the end, so a damaged file cannot pass on its header alone.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const double bytesPerSecond = static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    EXPECT_GE(static_cast<double>(chunk->alen) / bytesPerSecond, 90.0);
    Mix_FreeChunk(chunk);
  }
}

struct FontCase {
  int size;
  int advance;
};
// clang-format off
const FontCase kFontSizes[] = {
  // size  advance
  {  20,   20 },  // fontMedium
  {  40,   40 },  // fontLarge
};
// clang-format on

TEST_F(Assets, FontIsFAManiaAndCoversPrintableAscii) {
  TTF_Font* font = TTF_OpenFont(kFontPath, 20);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  EXPECT_STREQ(TTF_FontFaceFamilyName(font), "FAMania");
  EXPECT_NE(TTF_FontFaceIsFixedWidth(font), 0);
  for (Uint32 ch = 0x20; ch <= 0x7E; ++ch) {
    EXPECT_NE(TTF_GlyphIsProvided32(font, ch), 0) << "character " << ch;
  }
  TTF_CloseFont(font);
}

// The game centres its texts assuming one em per character.
TEST_F(Assets, FontAdvancesOneEmPerCharacterWithALineOfOneEm) {
  for (const FontCase& c : kFontSizes) {
    SCOPED_TRACE(c.size);
    TTF_Font* font = TTF_OpenFont(kFontPath, c.size);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (Uint32 ch = 0x20; ch <= 0x7E; ++ch) {
      int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
      ASSERT_EQ(TTF_GlyphMetrics32(font, ch, &minX, &maxX, &minY, &maxY, &advance), 0);
      EXPECT_EQ(advance, c.advance) << "character " << ch;
      EXPECT_GE(minX, 0) << "character " << ch;
      EXPECT_LE(maxX, c.advance) << "character " << ch;
    }
    int width = 0, height = 0;
    ASSERT_EQ(TTF_SizeText(font, "Version1.00", &width, &height), 0);
    EXPECT_EQ(width, 11 * c.advance);
    EXPECT_EQ(TTF_FontHeight(font), c.size);
    TTF_CloseFont(font);
  }
}

// Hard-edged text as the game draws it; 1 where a glyph pixel is set.
std::vector<uint8_t> RenderMask(TTF_Font* font, const char* text, int* width, int* height) {
  SDL_Surface* surface = TTF_RenderText_Solid(font, text, SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return {};
  *width = surface->w;
  *height = surface->h;
  std::vector<uint8_t> mask(static_cast<size_t>(surface->w * surface->h));
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      mask[static_cast<size_t>(y * surface->w + x)] = pixels[y * surface->pitch + x] != 0 ? 1 : 0;
    }
  }
  SDL_FreeSurface(surface);
  return mask;
}

// Crisp at both sizes: at 40 every font pixel is a 4x4 block, and the text is
// exactly the size-20 rendering with each of its pixels doubled.
TEST_F(Assets, FontRendersAsWholePixelBlocksAtBothSizes) {
  TTF_Font* medium = TTF_OpenFont(kFontPath, 20);
  TTF_Font* large = TTF_OpenFont(kFontPath, 40);
  ASSERT_NE(medium, nullptr);
  ASSERT_NE(large, nullptr);
  for (const char* text : {"VORNAK", "FIGHT!", "K.O.", "Version1.00", "%", "0123456789"}) {
    SCOPED_TRACE(text);
    int w20 = 0, h20 = 0, w40 = 0, h40 = 0;
    const std::vector<uint8_t> small = RenderMask(medium, text, &w20, &h20);
    const std::vector<uint8_t> big = RenderMask(large, text, &w40, &h40);
    ASSERT_FALSE(small.empty());
    ASSERT_EQ(w40, 2 * w20);
    ASSERT_EQ(h40, 2 * h20);
    int lit = 0;
    int mismatches = 0;
    for (int y = 0; y < h40; ++y) {
      for (int x = 0; x < w40; ++x) {
        const uint8_t want = small[static_cast<size_t>((y / 2) * w20 + x / 2)];
        const uint8_t got = big[static_cast<size_t>(y * w40 + x)];
        mismatches += want != got ? 1 : 0;
        // The block's top-left pixel stands for the whole 4x4 block.
        const uint8_t corner = big[static_cast<size_t>((y / 4 * 4) * w40 + x / 4 * 4)];
        mismatches += got != corner ? 1 : 0;
        lit += got;
      }
    }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(mismatches, 0);
  }
  TTF_CloseFont(large);
  TTF_CloseFont(medium);
}

// Scores and the clock are digits beside "K.O.": a zero must not read as a
// capital O. Each size's font pixel is a (size / 10)-wide block, so two font
// pixels of difference is 2 * (size / 10)^2 screen pixels.
TEST_F(Assets, ZeroAndCapitalODifferByAtLeastTwoFontPixelsAtBothSizes) {
  for (const FontCase& c : kFontSizes) {
    SCOPED_TRACE(c.size);
    TTF_Font* font = TTF_OpenFont(kFontPath, c.size);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int zeroW = 0, zeroH = 0, ohW = 0, ohH = 0;
    const std::vector<uint8_t> zero = RenderMask(font, "0", &zeroW, &zeroH);
    const std::vector<uint8_t> oh = RenderMask(font, "O", &ohW, &ohH);
    TTF_CloseFont(font);
    ASSERT_FALSE(zero.empty());
    ASSERT_EQ(zeroW, ohW);
    ASSERT_EQ(zeroH, ohH);
    int differing = 0;
    for (size_t i = 0; i < zero.size(); ++i) differing += zero[i] != oh[i] ? 1 : 0;
    const int block = c.size / 10;
    EXPECT_GE(differing, 2 * block * block);
  }
}

}  // namespace
