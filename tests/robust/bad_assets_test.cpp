// Broken, odd and missing files in the game's folders: each case starts the
// whole game on a folder with exactly its files damaged, runs title and match
// passes, shuts down, and checks that only the damaged picture, sound or font
// is missing.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "common/fonts.h"
#include "app/game.h"
#include "audio/bgm.h"
#include "audio/sound_bank.h"
#include "fighter/sprites.h"
#include "match/stage.h"
#include "platform/platform.h"
#include "tests/robust/robust_support.h"

namespace {
using namespace robust;

enum class Table : uint8_t { Sprites, Stages, Effects, Font };

constexpr int kStagesWithFiles = 28;
constexpr int kEffects = 22;
static_assert(sizeof(SoundBank) == kEffects * sizeof(KitHandle));
// The stage slots that no file belongs to: three stages have no backdrop and
// one has no middle layer.
constexpr int kStageSlotsWithoutFile[] = {16, 20, 24, 26};
// Every case plays stage 0, whose four layers are all files.
constexpr int32_t kPlayedStage = 0;
constexpr double kStartUpLimitSeconds = 5.0;
constexpr char kFontBoxText[] = "フォント読込失敗";

const KitHandle* Effects() { return reinterpret_cast<const KitHandle*>(&soundBank); }

bool StageSlotHasFile(int slot) {
  if (slot >= kStagesWithFiles + 4) return false;
  for (int s : kStageSlotsWithoutFile)
    if (s == slot) return false;
  return true;
}

// Which handles a case expects to be absent: one entry of a table, or all of
// it (index -1), or none.
struct Loss {
  Table table;
  int index;
  bool lost;
};

bool Lost(const Loss& loss, Table table, int index) {
  return loss.lost && loss.table == table && (loss.index == -1 || loss.index == index);
}

// Every handle of the game, checked against the loss: the lost ones -1, every
// other one a live handle.
void ExpectHandles(const Loss& loss, const std::string& where) {
  for (int slot = 0; slot < kSpriteSlots; ++slot) {
    const bool present = slot < kSpriteFiles && !Lost(loss, Table::Sprites, slot);
    EXPECT_EQ(fighterSprites.slots[slot] >= 0, present) << where << " sprite slot " << slot;
  }
  for (int slot = 0; slot < kStageSlots; ++slot) {
    const bool present = StageSlotHasFile(slot) && !Lost(loss, Table::Stages, slot);
    EXPECT_EQ(stageLayers.slots[slot] >= 0, present) << where << " stage slot " << slot;
  }
  for (int i = 0; i < kEffects; ++i)
    EXPECT_EQ(Effects()[i] >= 0, !Lost(loss, Table::Effects, i)) << where << " effect " << i;
  // A broken font file still leaves text: the kit substitutes a system face.
  EXPECT_GE(fontMedium, 0) << where;
  EXPECT_GE(fontLarge, 0) << where;
}

struct Outcome {
  double startUpSeconds = 0;
  bool fontBoxShown = false;
  bool removeBoxShown = false;
};

// The whole game on the current folder: start-up, 45 title passes (the title
// is showing on the last), a match started with pad 1's punch, 320 match
// passes in which White crouches and low-kicks the standing Black, the R key,
// one title pass, shut-down and the kit's end. Checks the rules after every
// pass and what the screen shows along the way.
Outcome PlayThrough(const std::function<void(const std::string&)>& checkLoaded,
                    const std::string& where, bool backdropDrawn) {
  Outcome outcome;
  VirtualPads pads(1);
  if (::testing::Test::HasFatalFailure()) return outcome;
  // The boxes are looked for in the game's own wording, which a Japanese locale shows.
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(StartKit(), 0) << where;
  ::testing::internal::CaptureStderr();
  outcome.startUpSeconds = TimedStartUp();
  std::string said = ::testing::internal::GetCapturedStderr();
  outcome.fontBoxShown = said.find(kFontBoxText) != std::string::npos;
  EXPECT_LT(outcome.startUpSeconds, kStartUpLimitSeconds) << where;
  checkLoaded(where);
  SeedMt19937(game.random, SeedForStage(kPlayedStage));

  auto step = [&](const char* phase, int n) {
    const GameState before = game;
    EXPECT_TRUE(Pass()) << where << " " << phase << " pass " << n;
    ExpectSoundStep(before, game, where + " " + phase + " pass " + std::to_string(n));
  };
  for (int n = 0; n < 45; ++n) step("title", n);
  EXPECT_GT(CountColour(kLightRed, 150, 150, 640, 300), 300) << where << ": no title text";

  pads.Button(1, SDL_CONTROLLER_BUTTON_B, true);
  ProcessMessages();
  step("start", 0);
  EXPECT_EQ(game.inMatch, 1) << where;
  pads.Button(1, SDL_CONTROLLER_BUTTON_B, false);
  pads.Axis(1, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  for (int n = 0; n < 320; ++n) {
    pads.Button(1, SDL_CONTROLLER_BUTTON_B, n % 50 == 0);
    step("match", n);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(game.match.stage, kPlayedStage) << where;
  EXPECT_EQ(game.match.phase, MatchPhase::Combat) << where;
  EXPECT_LT(game.black.hp, kFullHealth) << where << ": the low kicks never landed";
  // White's bar is whole; a corner only the backdrop covers shows whether it drew.
  EXPECT_EQ(PixelAt(255, 20), kLightGreen) << where;
  EXPECT_EQ(PixelAt(5, 300) != kWhite, backdropDrawn) << where;

  HoldKey(SDL_SCANCODE_R, true);
  step("R", 0);
  HoldKey(SDL_SCANCODE_R, false);
  step("title again", 0);
  EXPECT_EQ(game.inMatch, 0) << where;

  ::testing::internal::CaptureStderr();
  ShutDown();
  said = ::testing::internal::GetCapturedStderr();
  outcome.removeBoxShown = said.find("remove failure") != std::string::npos;
  unsetenv("LC_ALL");
  EXPECT_FALSE(fighterSprites.present || stageLayers.present || bgmList.present) << where;
  EXPECT_EQ(KitEnd(), 0) << where;
  pads.Forget();
  return outcome;
}

// Runs `body` in a child process that has given up root, so that a file with
// mode 000 really cannot be read; the child's checks decide its exit status.
// The folder's files are copied out of the checkout first: it may sit where
// that user cannot go (a clone in a private temporary folder, or under /root).
void AsUnprivilegedUser(GameFolder& folder, const std::string& probe,
                        const std::function<void()>& body) {
  folder.CopyLinkedFiles();
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    // The permission really holds for this process.
    if (std::FILE* f = std::fopen(probe.c_str(), "rb")) {
      std::fclose(f);
      _exit(4);
    }
    body();
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the game crashed or was killed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not drop root; 4: the file was readable; "
                                       "1: a check failed (see above)";
}

struct AssetCase {
  const char* name;
  Damage damage;
  const char* path;
  Loss loss;
};

void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const AssetCase kAssetCases[] = {
  // name                      damage               path                                  loss
  {"intact",                   Damage::Missing,     "no/such/file.png",                   {Table::Sprites,  -1, false}},
  {"sprite folder missing",    Damage::Missing,     "image/player",                       {Table::Sprites,  -1, true}},
  {"sprite zero bytes",        Damage::ZeroByte,    "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite truncated",         Damage::Truncated,   "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite garbage",           Damage::Garbage,     "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite 100000 square",     Damage::HugePng,     "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite 30000 square",      Damage::LargePng,    "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite 12000 square bomb", Damage::PngBomb,     "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite is a folder",       Damage::Directory,   "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite is a pipe",         Damage::Fifo,        "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"sprite unreadable",        Damage::Unreadable,  "image/player/Tachi1.png",            {Table::Sprites,   1, true}},
  {"stage folder missing",     Damage::Missing,     "image/stage",                        {Table::Stages,   -1, true}},
  {"stage zero bytes",         Damage::ZeroByte,    "image/stage/sabaku_layer1.png",      {Table::Stages,    1, true}},
  {"stage truncated",          Damage::Truncated,   "image/stage/sabaku_layer1.png",      {Table::Stages,    1, true}},
  {"stage garbage",            Damage::Garbage,     "image/stage/sabaku_layer1.png",      {Table::Stages,    1, true}},
  {"stage 100000 square",      Damage::HugePng,     "image/stage/sabaku_layer0.png",      {Table::Stages,    0, true}},
  {"stage 12000 square bomb",  Damage::PngBomb,     "image/stage/sabaku_layer0.png",      {Table::Stages,    0, true}},
  {"stage is a folder",        Damage::Directory,   "image/stage/sabaku_layer1.png",      {Table::Stages,    1, true}},
  {"stage is a pipe",          Damage::Fifo,        "image/stage/sabaku_layer1.png",      {Table::Stages,    1, true}},
  {"stage unreadable",         Damage::Unreadable,  "image/stage/sabaku_layer1.png",      {Table::Stages,    1, true}},
  {"effect folder missing",    Damage::Missing,     "sound/se",                           {Table::Effects,  -1, true}},
  {"effect zero bytes",        Damage::ZeroByte,    "sound/se/fight.wav",                 {Table::Effects,  13, true}},
  {"effect truncated",         Damage::Truncated,   "sound/se/fight.wav",                 {Table::Effects,  13, false}},
  {"effect garbage",           Damage::Garbage,     "sound/se/fight.wav",                 {Table::Effects,  13, true}},
  {"effect is a folder",       Damage::Directory,   "sound/se/fight.wav",                 {Table::Effects,  13, true}},
  {"effect is a pipe",         Damage::Fifo,        "sound/se/fight.wav",                 {Table::Effects,  13, true}},
  {"effect unreadable",        Damage::Unreadable,  "sound/se/round1.wav",                {Table::Effects,   1, true}},
  {"font folder missing",      Damage::Missing,     "font",                               {Table::Font,     -1, true}},
  {"font zero bytes",          Damage::ZeroByte,    "font/FAMania/FAMania2.6.TTF",        {Table::Font,     -1, true}},
  {"font truncated",           Damage::Truncated,   "font/FAMania/FAMania2.6.TTF",        {Table::Font,     -1, true}},
  {"font not a font",          Damage::Garbage,     "font/FAMania/FAMania2.6.TTF",        {Table::Font,     -1, true}},
  {"font is a folder",         Damage::Directory,   "font/FAMania/FAMania2.6.TTF",        {Table::Font,     -1, true}},
  {"font is a pipe",           Damage::Fifo,        "font/FAMania/FAMania2.6.TTF",        {Table::Font,     -1, true}},
  {"font unreadable",          Damage::Unreadable,  "font/FAMania/FAMania2.6.TTF",        {Table::Font,     -1, true}},
};
// clang-format on

void RunAssetCase(const AssetCase& c) {
  GameFolder folder;
  folder.Apply(c.damage, c.path);
  // Only stage 0's backdrop covers the corner that is checked.
  const bool backdropDrawn = !(c.loss.lost && c.loss.table == Table::Stages && c.loss.index <= 0);
  const bool fontLost = c.loss.lost && c.loss.table == Table::Font;
  auto play = [&] {
    const Outcome o = PlayThrough([&](const std::string& w) { ExpectHandles(c.loss, w); },
                                  c.name, backdropDrawn);
    // The player hears of a font failure through its two boxes, and of nothing else.
    EXPECT_EQ(o.fontBoxShown, fontLost) << c.name;
    EXPECT_EQ(o.removeBoxShown, fontLost) << c.name;
    std::printf("[ robust ] %-26s start-up %.3f s\n", c.name, o.startUpSeconds);
  };
  if (c.damage == Damage::Unreadable)
    AsUnprivilegedUser(folder, (folder.root() / c.path).string(), play);
  else
    play();
}

class BadAssets : public ::testing::TestWithParam<AssetCase> {};

TEST_P(BadAssets, OnlyTheDamagedFileGoesMissingAndTheGamePlaysOn) { RunAssetCase(GetParam()); }

std::string CaseName(const char* name) {
  std::string s = name;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadAssets, ::testing::ValuesIn(kAssetCases),
                         [](const auto& p) { return CaseName(p.param.name); });

// What the music folder holds in a case. A file either links a good track or
// is damaged from one.
constexpr char kOgg[] = "sound/bgm/crimson_ring.ogg";
const std::string kMp3 = std::string(VQD_SOURCE_DIR) + "/tests/fixtures/audio/tone.mp3";
enum class Track : uint8_t { Good, Damaged };
struct MusicFile {
  std::string name;
  Track track;
  Damage damage;
  std::string from;
};
MusicFile Good(std::string name, std::string from) {
  return {std::move(name), Track::Good, Damage::Missing, std::move(from)};
}
MusicFile Bad(std::string name, Damage damage, std::string from) {
  return {std::move(name), Track::Damaged, damage, std::move(from)};
}

struct MusicCase {
  const char* name;
  bool folderMissing;
  std::vector<MusicFile> files;
  int copies;  // further good tracks named track0000.ogg on
  int32_t bgmCount;
  int loaded;
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }

// "sound/bgm/" plus the name must fit in 259 characters.
std::string NameOfLength(size_t n) { return std::string(n - 4, 'm') + ".ogg"; }

const MusicCase kMusicCases[] = {
    {"no music folder", true, {}, 0, 0, 0},
    {"music zero bytes", false, {Bad("a.ogg", Damage::ZeroByte, kOgg)}, 0, 1, 0},
    {"music truncated", false, {Bad("a.ogg", Damage::Truncated, kOgg)}, 0, 1, 1},
    {"music garbage mp3", false, {Bad("a.mp3", Damage::Garbage, kMp3)}, 0, 1, 0},
    {"music garbage ogg", false, {Bad("a.ogg", Damage::Garbage, kOgg)}, 0, 1, 0},
    {"music folder named like a track", false,
     {Bad("dir.ogg", Damage::Directory, kOgg), Good("b.ogg", kOgg)}, 0, 1, 1},
    {"music pipe", false, {Bad("pipe.ogg", Damage::Fifo, kOgg), Good("b.ogg", kOgg)}, 0, 1, 1},
    {"music unreadable", false,
     {Bad("a.ogg", Damage::Unreadable, kOgg), Good("b.mp3", kMp3)}, 0, 2, 1},
    {"music names with spaces and non-ASCII", false,
     {Good("Kampf der \u00c4ra \u266a 1.ogg", kOgg),
      Good("t\u00f6n\u00eb mit Leerzeichen.MP3", kMp3)}, 0, 2, 2},
    {"music names at and over the path limit", false,
     {Good(NameOfLength(249), kOgg), Good(NameOfLength(250), kOgg),
      Good(NameOfLength(255), kOgg)}, 0, 1, 1},
    {"60 music files", false, {}, 60, 50, 50},
    {"1000 music files", false, {}, 1000, 50, 50},
};

void RunMusicCase(const MusicCase& c) {
  GameFolder folder;
  folder.Remove("sound/bgm");
  if (!c.folderMissing) fs::create_directory("sound/bgm");
  std::string unreadable;
  for (const MusicFile& f : c.files) {
    const std::string path = "sound/bgm/" + f.name;
    if (f.track == Track::Good) folder.LinkAs(f.from, path);
    if (f.track == Track::Damaged) folder.Apply(f.damage, path, f.from);
    if (f.track == Track::Damaged && f.damage == Damage::Unreadable) unreadable = path;
  }
  char name[32];
  for (int i = 0; i < c.copies; ++i) {
    std::snprintf(name, sizeof name, "sound/bgm/track%04d.ogg", i);
    folder.LinkAs(kOgg, name);
  }
  auto check = [&](const std::string& where) {
    ExpectHandles(Loss{Table::Sprites, -1, false}, where);
    EXPECT_EQ(bgmList.bgmCount, c.bgmCount) << where;
    int loaded = 0;
    for (int i = 0; i < kMaxBgm; ++i) loaded += bgmList.entries[i] >= 0;
    EXPECT_EQ(loaded, c.loaded) << where;
  };
  auto play = [&] {
    const Outcome o = PlayThrough(check, c.name, true);
    EXPECT_FALSE(o.fontBoxShown || o.removeBoxShown) << c.name;
    std::printf("[ robust ] %-40s start-up %.3f s\n", c.name, o.startUpSeconds);
  };
  if (unreadable.empty())
    play();
  else
    AsUnprivilegedUser(folder, (folder.root() / unreadable).string(), play);
}

class BadMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(BadMusic, OnlyTheDamagedTracksGoMissingAndAtMostFiftyAreTaken) {
  RunMusicCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadMusic, ::testing::ValuesIn(kMusicCases),
                         [](const auto& p) { return CaseName(p.param.name); });
}  // namespace
