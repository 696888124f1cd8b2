/*
 * Plays a stored session through the real start-up and frame loop over the fake platform, and
 * reads and writes sessions as gzip text. Play first gives the program a temporary working folder
 * of music files, then resets and configures the fake, starts the program and names the loaded
 * sounds by handle. Then, for each DeviceFrame, it writes keys and pads into the fake, clears the
 * fake's call log, runs one frame, and records the state's hash and the sound calls found in that
 * log. Save writes a header line, five field lines and one text line per pass, and Load reads that
 * same layout back.
 */
#include "tests/reference/reference_session.h"

#include <stdlib.h>
#include <zlib.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "app/entry.h"
#include "app/game.h"
#include "app/loop.h"
#include "audio/bgm.h"
#include "audio/sound_bank.h"
#include "input/input_snapshot.h"
#include "platform/fake/fake_kit.h"
#include "platform/platform.h"

namespace reference {
namespace {
namespace fs = std::filesystem;

// Bit k of DeviceFrame::keys presses the k-th key here, so this order must match KeyBit: bit 0
// (value 1) is S and bit 6 (value 64) is R.
constexpr int kSessionKeys[] = {Dik::S, Dik::A, Dik::D, Dik::Down, Dik::Left, Dik::Right, Dik::R};
// Written as the first line of every saved file; Load refuses any file whose first line is not
// exactly this.
constexpr char kMagic[] = "vqd-reference 1";

void ApplyDevices(const DeviceFrame& d) {
  FakeKit& fake = Fake();
  // Clearing every key first releases whatever the previous pass held, so each pass sees only its
  // own keys; keys 0x05, for example, press S and D alone.
  std::memset(fake.keys, 0, sizeof fake.keys);
  for (size_t bit = 0; bit < std::size(kSessionKeys); ++bit)
    if (d.keys & (1U << bit)) fake.keys[kSessionKeys[bit]] = 1;
  // Both pad slots are written on every pass, whatever the session's pad count.
  for (int i = 0; i < 2; ++i) {
    fake.padState[i] = static_cast<int32_t>(d.pad[i]);
    fake.padX[i] = d.stickX[i];
    fake.padY[i] = d.stickY[i];
  }
}

// Names of every sound the program loaded, by the handle the platform gave it.
struct SoundNames {
  std::vector<std::pair<KitHandle, std::string>> effects;
  std::vector<KitHandle> music;

  // Effects are searched before music, and kNoHandle never matches, so an unloaded sound reads
  // "none"; a music handle is named by its place in the scan, e.g. "music2".
  std::string Of(KitHandle h) const {
    for (const auto& [handle, name] : effects)
      if (handle == h && h != kNoHandle) return name;
    for (size_t i = 0; i < music.size(); ++i)
      if (music[i] == h && h != kNoHandle) return "music" + std::to_string(i);
    return "none";
  }
};

SoundNames NameSounds() {
  SoundNames n;
  const SoundBank& b = soundBank;
  // roundCall[0] is named "finalround" and calls 1 to 8 are added below; these words go into the
  // stored sounds column, so renaming one makes every stored session that uses it differ.
  n.effects = {{b.roundCall[0], "finalround"}, {b.assulthit, "assulthit"}, {b.blowhit, "blowhit"},
               {b.bluewin, "bluewin"},         {b.doubleKO, "doubleKO"},   {b.fight, "fight"},
               {b.great, "great"},             {b.guard, "guard"},         {b.KO, "KO"},
               {b.lowhit, "lowhit"},           {b.perfect, "perfect"},     {b.redwin, "redwin"},
               {b.sweephit, "sweephit"},       {b.timeup, "timeup"}};
  for (int r = 1; r <= 8; ++r) n.effects.emplace_back(b.roundCall[r], "round" + std::to_string(r));
  // Kept in scan order, because DescribeSounds compares a run of stops against this whole vector.
  for (int32_t i = 0; i < bgmList.bgmCount; ++i) n.music.push_back(bgmList.entries[i]);
  return n;
}

KitHandle HandleIn(const std::string& call) {
  // Reads the decimal number after the first '(': "PlaySoundHandle(12)" gives 12, and strtol stops
  // at the ')'.
  return static_cast<KitHandle>(std::strtol(call.c_str() + call.find('(') + 1, nullptr, 10));
}

// The sounds started and stopped by the log entries from `from` on. Stopping
// every track in order is one "stop".
std::string DescribeSounds(const SoundNames& names, size_t from) {
  std::string out;
  auto add = [&out](const std::string& word) {
    if (!out.empty()) out.push_back(',');
    out.append(word);
  };
  // Stops are buffered until the next play or the end, so a run that matches the music list
  // exactly, in order, becomes one "stop", while any other run, such as a single track, prints as
  // "stop:music1".
  std::vector<KitHandle> stops;
  auto flushStops = [&] {
    if (stops.empty()) return;
    if (stops == names.music) {
      add("stop");
    } else {
      for (KitHandle h : stops) add("stop:" + names.Of(h));
    }
    stops.clear();
  };
  const std::vector<std::string>& log = Fake().log;
  for (size_t i = from; i < log.size(); ++i) {
    const std::string& call = log[i];
    // rfind at position 0 is a prefix test; log calls other than these two are skipped.
    if (call.rfind("StopSoundHandle(", 0) == 0) {
      stops.push_back(HandleIn(call));
      continue;
    }
    if (call.rfind("PlaySoundHandle(", 0) != 0) continue;
    flushStops();
    add(names.Of(HandleIn(call)));
  }
  flushStops();
  // "-" keeps the field from being empty; Load reads it with %s, which would fail on an empty
  // field. Names never hold spaces, so the field is always one token.
  return out.empty() ? "-" : out;
}

// The game scans "sound/bgm/" of the working directory; each session gets a
// folder of its own with that many (empty) track files.
struct MusicFolder {
  fs::path home;
  fs::path folder;
  // The old working directory is saved before changing it, so the destructor can restore it; if
  // mkdtemp fails, folder stays empty and the directory is left as it was.
  explicit MusicFolder(int tracks) : home(fs::current_path()) {
    // mkdtemp rewrites the XXXXXX in place, so it needs this writable buffer.
    std::string pattern = (fs::temp_directory_path() / "vqd_reference_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    fs::create_directories(folder / "sound" / "bgm");
    for (int i = 0; i < tracks; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "track%02d.ogg", i);
      std::ofstream(folder / "sound" / "bgm" / name) << "x";
    }
    fs::current_path(folder);
  }
  ~MusicFolder() {
    fs::current_path(home);
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};
}  // namespace

bool Play(Session& s, std::string* error, const std::function<void(const GameState&)>& watch) {
  MusicFolder music(s.tracks);
  // The fake is reset and filled in before StartKit and StartUp, which read the clock and pad
  // count at start-up.
  ResetFake();
  Fake().recordDraws = false;
  Fake().unixTime = s.seed;
  Fake().padCount = s.pads;
  if (StartKit() != 0) {
    *error = "the platform did not start";
    return false;
  }
  StartUp();
  // Taken after StartUp, because the handles exist only once the program has loaded its sounds.
  const SoundNames names = NameSounds();
  s.hashes.clear();
  s.sounds.clear();
  bool ok = true;
  for (const DeviceFrame& frame : s.input) {
    ApplyDevices(frame);
    // Cleared before each pass, so DescribeSounds from index 0 sees only this pass's calls.
    Fake().log.clear();
    if (!RunFrame()) {
      *error = "the program ended at pass " + std::to_string(s.hashes.size() + 1);
      ok = false;
      break;
    }
    // Hashes and sounds grow together, one entry per completed pass; Save reads them with at(),
    // which throws for a session that ended early.
    s.hashes.push_back(HashGameState(game));
    if (watch) watch(game);
    s.sounds.push_back(DescribeSounds(names, 0));
  }
  // Shutdown runs on both the finished path and the early-end path.
  ShutDown();
  KitEnd();
  return ok;
}

bool Save(const Session& s, const std::string& path, std::string* error) {
  // "wb9" writes gzip at compression level 9.
  gzFile out = gzopen(path.c_str(), "wb9");
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  // Order of these lines must match the six reads in Load.
  gzprintf(out, "%s\nname %s\nseed %u\npads %d\ntracks %d\nframes %zu\n", kMagic, s.name.c_str(),
           s.seed, s.pads, s.tracks, s.input.size());
  for (size_t i = 0; i < s.input.size(); ++i) {
    const DeviceFrame& d = s.input[i];
    // Per pass: keys and pad bits in hex, sticks in decimal, the hash as 16 hex digits, then the
    // sounds token.
    gzprintf(out, "%x %x %d %d %x %d %d %016" PRIx64 " %s\n", d.keys, d.pad[0], d.stickX[0],
             d.stickY[0], d.pad[1], d.stickX[1], d.stickY[1], s.hashes.at(i), s.sounds.at(i).c_str());
  }
  // gzclose flushes the last compressed data, so only its result shows whether the file is
  // complete.
  const bool ok = gzclose(out) == Z_OK;
  if (!ok) *error = "cannot finish " + path;
  return ok;
}

bool Load(const std::string& path, Session& s, std::string* error) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  // A line longer than 4095 characters would be split by gzgets and fail to parse as a frame.
  char line[4096];
  auto next = [&]() -> bool {
    if (!gzgets(in, line, sizeof line)) return false;
    line[std::strcspn(line, "\n")] = '\0';
    return true;
  };
  auto fail = [&](const std::string& why) {
    gzclose(in);
    *error = path + ": " + why;
    return false;
  };
  // %255s keeps only the first word of the name line, at most 255 characters.
  char name[256] = {};
  size_t frames = 0;
  if (!next() || std::strcmp(line, kMagic) != 0) return fail("not a reference session");
  if (!next() || std::sscanf(line, "name %255s", name) != 1) return fail("no name");
  if (!next() || std::sscanf(line, "seed %u", &s.seed) != 1) return fail("no seed");
  if (!next() || std::sscanf(line, "pads %d", &s.pads) != 1) return fail("no pads");
  if (!next() || std::sscanf(line, "tracks %d", &s.tracks) != 1) return fail("no tracks");
  if (!next() || std::sscanf(line, "frames %zu", &frames) != 1) return fail("no frame count");
  s.name = name;
  // Sized from the header; if a frame line fails, s keeps the header fields and the partly filled
  // vectors.
  s.input.assign(frames, DeviceFrame{});
  s.hashes.assign(frames, 0);
  s.sounds.assign(frames, "");
  for (size_t i = 0; i < frames; ++i) {
    DeviceFrame& d = s.input[i];
    unsigned keys = 0;
    char sounds[2048];
    if (!next() || std::sscanf(line, "%x %x %d %d %x %d %d %" SCNx64 " %2047s", &keys, &d.pad[0],
                               &d.stickX[0], &d.stickY[0], &d.pad[1], &d.stickX[1], &d.stickY[1],
                               &s.hashes[i], sounds) != 9)
      return fail("frame " + std::to_string(i + 1) + " is damaged");
    // Read through an unsigned and narrowed to 8 bits, so any higher bits are dropped.
    d.keys = static_cast<uint8_t>(keys);
    s.sounds[i] = sounds;
  }
  gzclose(in);
  return true;
}

}  // namespace reference
