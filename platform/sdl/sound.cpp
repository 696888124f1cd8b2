// Sound on SDL2_mixer: in-memory effects on channels of their own, streamed
// sounds on the mixer's one music stream.
#include <SDL_mixer.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_kit.h"
#include "platform/sdl/sound_voices.h"
#include "platform/sdl/sound_volume.h"

namespace {
// The game holds 22 effects and up to 50 tracks; this leaves ample room.
constexpr int kMaxSounds = 256;

enum class LoadMode : uint8_t { Memory, Streamed };

struct SoundObject {
  bool inUse;
  bool streamed;
  Mix_Chunk* chunk;
  Mix_Music* music;
  int block;  // index of its block of kSoundVoices channels, -1 when streamed
  int nextVoice;
  int mixerVolume;
};

struct SoundState {
  LoadMode loadMode = LoadMode::Memory;
  SoundObject objects[kMaxSounds] = {};
  bool blockTaken[kMaxSounds] = {};
  int channelsAllocated = 0;
  const SoundObject* playingMusic = nullptr;  // the streamed sound last started
};

SoundState sound;

int FirstChannel(const SoundObject& s) { return s.block * kSoundVoices; }

SoundObject* Lookup(KitHandle handle) {
  if (!kit.audioOpen) return nullptr;
  return static_cast<SoundObject*>(LookUpHandle(handle, HandleKind::Sound));
}

// Channels are allocated as effects are created, in blocks that a freed effect
// hands back, so two live effects never share a channel.
int TakeChannelBlock() {
  for (int b = 0; b < kMaxSounds; ++b) {
    if (sound.blockTaken[b]) continue;
    const int needed = (b + 1) * kSoundVoices;
    if (needed > sound.channelsAllocated) sound.channelsAllocated = Mix_AllocateChannels(needed);
    if (needed > sound.channelsAllocated) return -1;
    sound.blockTaken[b] = true;
    return b;
  }
  return -1;
}

SoundObject* TakeObject() {
  for (SoundObject& s : sound.objects)
    if (!s.inUse) {
      s = SoundObject{};
      s.inUse = true;
      s.block = -1;
      s.mixerVolume = kMixerFullVolume;
      return &s;
    }
  return nullptr;
}

bool IsPlayingMusic(const SoundObject& s) {
  return sound.playingMusic == &s && Mix_PlayingMusic() != 0;
}

void Silence(const SoundObject& s) {
  if (s.streamed) {
    if (IsPlayingMusic(s)) Mix_HaltMusic();
    return;
  }
  for (int v = 0; v < kSoundVoices; ++v) Mix_HaltChannel(FirstChannel(s) + v);
}

void ReleaseObject(SoundObject& s) {
  if (s.chunk) Mix_FreeChunk(s.chunk);
  if (s.music) Mix_FreeMusic(s.music);
  if (s.block >= 0) sound.blockTaken[s.block] = false;
  if (sound.playingMusic == &s) sound.playingMusic = nullptr;
  s = SoundObject{};
}

// The decoder to try first, by the name's extension, as the mixer's own
// file loader does; other names are recognised by their contents.
Mix_MusicType MusicTypeOf(const char* path) {
  const char* dot = SDL_strrchr(path, '.');
  if (dot && SDL_strcasecmp(dot, ".mp3") == 0) return MUS_MP3;
  if (dot && SDL_strcasecmp(dot, ".ogg") == 0) return MUS_OGG;
  return MUS_NONE;
}

// A WAV file states the length of each of its chunks, and the decoder sets
// that much memory aside before reading: a file of a hundred bytes can ask for
// gigabytes. No sound the game plays has a chunk anywhere near this.
constexpr uint32_t kMaxWavChunkBytes = 64u << 20;

// Where a WAV file's chunks start: after "RIFF", its length and "WAVE", or
// right after "WAVE" for a file without its RIFF header, which the decoder
// takes too. 0 for anything else.
Sint64 FirstWavChunk(SDL_RWops* file) {
  uint8_t head[12];
  if (SDL_RWread(file, head, 1, sizeof head) != sizeof head) return 0;
  if (SDL_memcmp(head, "RIFF", 4) == 0 && SDL_memcmp(head + 8, "WAVE", 4) == 0) return 12;
  if (SDL_memcmp(head, "WAVE", 4) == 0) return 4;
  return 0;
}

// False for a WAV file with a chunk longer than the bound; other files pass.
bool HasBoundedWavChunks(SDL_RWops* file) {
  const Sint64 start = SDL_RWtell(file);
  const Sint64 first = FirstWavChunk(file);
  bool bounded = true;
  if (first > 0 && SDL_RWseek(file, start + first, RW_SEEK_SET) >= 0) {
    uint8_t chunk[8];
    while (bounded && SDL_RWread(file, chunk, 1, sizeof chunk) == sizeof chunk) {
      const uint32_t length = static_cast<uint32_t>(chunk[4]) | static_cast<uint32_t>(chunk[5]) << 8 |
                              static_cast<uint32_t>(chunk[6]) << 16 |
                              static_cast<uint32_t>(chunk[7]) << 24;
      bounded = length <= kMaxWavChunkBytes;
      // Chunks are padded to an even length.
      const Sint64 skip = static_cast<Sint64>(length) + (length & 1U);
      if (bounded && SDL_RWseek(file, skip, RW_SEEK_CUR) < 0) break;
    }
  }
  SDL_RWseek(file, start, RW_SEEK_SET);
  return bounded;
}

bool LoadInto(SoundObject& s, const char* path) {
  SDL_RWops* file = OpenGameFile(path);
  if (!file) return false;
  if (!HasBoundedWavChunks(file)) {
    SDL_RWclose(file);
    return false;
  }
  // A streamed sound keeps its file and closes it when freed, or at once when
  // it fails to open.
  if (sound.loadMode == LoadMode::Streamed) {
    s.streamed = true;
    s.music = Mix_LoadMUSType_RW(file, MusicTypeOf(path), SDL_TRUE);
    return s.music != nullptr;
  }
  // Decoded into memory: the file is closed here whatever happens, as the
  // mixer leaves it open when it does not recognise the format at all.
  s.chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  if (!s.chunk) return false;
  s.block = TakeChannelBlock();
  return s.block >= 0;
}
}  // namespace

void StartSound() {
  kit.audioOpen = false;
  sound = SoundState{};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // No channel until an effect is loaded: every channel belongs to one effect.
  sound.channelsAllocated = Mix_AllocateChannels(0);
  kit.audioOpen = true;
}

void StopSound() {
  if (!kit.audioOpen) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (SoundObject& s : sound.objects)
    if (s.inUse) ReleaseObject(s);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound = SoundState{};
  kit.audioOpen = false;
}

void DestroySoundObject(void* object) {
  auto* s = static_cast<SoundObject*>(object);
  if (!kit.audioOpen || !s || !s->inUse) return;
  Silence(*s);
  ReleaseObject(*s);
}

// 1 and 2 keep the data in memory like 0; unknown modes change nothing.
int SetSoundLoadMode(int mode) {
  if (mode < 0 || mode > 3) return -1;
  sound.loadMode = mode == 3 ? LoadMode::Streamed : LoadMode::Memory;
  return 0;
}

// The game always asks for 3 buffers and a new handle: an effect owns
// kSoundVoices channels whatever `buffers` says, and `reuse` is not supported.
KitHandle LoadSoundFile(const char* path, int, KitHandle) {
  if (!kit.audioOpen || !path) return kNoHandle;
  SoundObject* s = TakeObject();
  if (!s) return kNoHandle;
  if (!LoadInto(*s, path)) {
    ReleaseObject(*s);
    return kNoHandle;
  }
  const KitHandle handle = AddHandle(HandleKind::Sound, s);
  if (handle == kNoHandle) ReleaseObject(*s);
  return handle;
}

int SetSoundVolume(int volume, KitHandle handle) {
  SoundObject* s = Lookup(handle);
  if (!s) return -1;
  s->mixerVolume = CentibelsToMixerVolume(VolumeToCentibels(volume));
  if (s->streamed) {
    if (IsPlayingMusic(*s)) Mix_VolumeMusic(s->mixerVolume);
    return 0;
  }
  for (int v = 0; v < kSoundVoices; ++v) Mix_Volume(FirstChannel(*s) + v, s->mixerVolume);
  return 0;
}

// The restart flag is always 1 in the game: every play starts from the beginning.
int PlaySoundHandle(KitHandle handle, int playType, int) {
  SoundObject* s = Lookup(handle);
  if (!s || (playType != 1 && playType != 3)) return -1;
  const int loops = playType == 3 ? -1 : 0;
  if (s->streamed) {
    Mix_VolumeMusic(s->mixerVolume);
    if (Mix_PlayMusic(s->music, loops) != 0) return -1;
    sound.playingMusic = s;
    return 0;
  }
  // Playing on a sounding channel cuts the old play off and starts afresh.
  const int channel = FirstChannel(*s) + s->nextVoice;
  s->nextVoice = (s->nextVoice + 1) % kSoundVoices;
  Mix_Volume(channel, s->mixerVolume);
  return Mix_PlayChannel(channel, s->chunk, loops) == channel ? 0 : -1;
}

int StopSoundHandle(KitHandle handle) {
  SoundObject* s = Lookup(handle);
  if (!s) return -1;
  Silence(*s);
  return 0;
}

SoundVoices InspectSoundVoices(KitHandle handle) {
  SoundVoices v{};
  const SoundObject* s = Lookup(handle);
  if (!s) return v;
  v.valid = true;
  v.streamed = s->streamed;
  for (int i = 0; i < kSoundVoices; ++i) v.channels[i] = s->streamed ? -1 : FirstChannel(*s) + i;
  v.nextVoice = s->nextVoice;
  v.mixerVolume = s->mixerVolume;
  return v;
}

bool SoundChannelPlaying(int channel) {
  if (!kit.audioOpen || channel < 0 || channel >= sound.channelsAllocated) return false;
  return Mix_Playing(channel) != 0;
}

bool SoundStreamPlaying(KitHandle handle) {
  const SoundObject* s = Lookup(handle);
  return s && s->streamed && IsPlayingMusic(*s);
}
