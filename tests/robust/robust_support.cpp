/*
 * Test helpers for the robustness cases. GameFolder builds a temporary copy of the shipped assets
 * made of symbolic links and makes it the working directory for its lifetime. Apply swaps one path
 * for a broken version that starts from the shipped bytes, and the PNG writers assemble files
 * chunk by chunk with zlib CRCs. VirtualPads attach SDL virtual joysticks, and Pass runs one frame
 * and then pumps messages. CountColour and PixelAt share one static buffer that every read of the
 * back buffer overwrites.
 */
#include "tests/robust/robust_support.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "app/game.h"
#include "app/loop.h"
#include "common/random.h"
#include "platform/platform.h"
#include "tests/support/rules_invariants.h"

namespace robust {
namespace {
// Anything that is not a regular file (missing, a folder, a pipe) yields no bytes, so the read
// never blocks on a FIFO or fails on a folder.
std::vector<char> ReadAll(const fs::path& path) {
  if (!fs::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Big-endian, as PNG stores integers: 13 becomes 00 00 00 0D.
void PutU32(std::vector<char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xffU));
}

// The length covers the data only, but the CRC-32 covers the type and the data together, which is
// why both are joined in one buffer first.
void PutChunk(std::vector<char>& out, const char* type, const std::vector<char>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::vector<char> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                          static_cast<uInt>(typed.size()))));
}

// After the 8-byte signature, IHDR holds width, height, bit depth 8, the colour type (6 is RGBA, 0
// is grey), and compression, filter and interlace all set to 0.
std::vector<char> PngHeader(uint32_t w, uint32_t h, char colourType) {
  std::vector<char> png = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  std::vector<char> ihdr;
  PutU32(ihdr, w);
  PutU32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
  PutChunk(png, "IHDR", ihdr);
  return png;
}

// A PNG that declares its size and stops: no image data.
void WriteDeclaredPng(const fs::path& path, uint32_t side) {
  // Without an IDAT chunk, a decoder sees the declared size before it finds that there are no
  // pixels.
  std::vector<char> png = PngHeader(side, side, 6);
  PutChunk(png, "IEND", {});
  WriteAll(path, png);
}

// Allocated once and shared, so each call to CountColour or PixelAt overwrites what the previous
// one read.
std::vector<uint32_t>& Screen() {
  static std::vector<uint32_t> screen(static_cast<size_t>(kScreenWidth * kScreenHeight));
  return screen;
}

// The detach call wants a device index, and indices shift as devices come and go, so the index is
// looked up again from the instance id; -1 if it is absent.
int FindDevice(SDL_Joystick* handle) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}
}  // namespace

fs::path ShippedAssets() { return fs::path(VQD_SOURCE_DIR) / "assets"; }

// previous_ is taken before anything else so that the destructor can restore the working
// directory. mkdtemp fills in the XXXXXX in place.
GameFolder::GameFolder() : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "vqd_robust_XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (!made) {
    ADD_FAILURE() << "no temporary folder";
    return;
  }
  root_ = made;
  // Readable by others: one case runs as an unprivileged user.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  const fs::path shipped = ShippedAssets();
  // A folder is visited before its contents, so each link's parent folder already exists when the
  // link is made.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(shipped)) {
    const fs::path target = root_ / fs::relative(e.path(), shipped);
    if (e.is_directory())
      fs::create_directories(target);
    else
      fs::create_symlink(e.path(), target);
  }
  fs::current_path(root_);
}

// The old directory is restored before the folder is removed. remove_all deletes the links, not
// the shipped files, and its error_code form keeps the destructor from throwing.
GameFolder::~GameFolder() {
  fs::current_path(previous_);
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
}

void GameFolder::Remove(const std::string& relative) {
  std::error_code ec;
  fs::remove_all(root_ / relative, ec);
}

// Links are collected first, because replacing entries during the walk would disturb the directory
// iterator.
void GameFolder::CopyLinkedFiles() {
  std::vector<fs::path> links;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root_))
    if (e.is_symlink()) links.push_back(e.path());
  for (const fs::path& link : links) {
    const fs::path target = fs::canonical(link);
    fs::remove(link);
    fs::copy_file(target, link);
  }
}

void GameFolder::LinkAs(const std::string& shipped, const std::string& relative) {
  Remove(relative);
  fs::create_symlink(ShippedAssets() / shipped, root_ / relative);
}

void GameFolder::Apply(Damage damage, const std::string& relative, const std::string& shipped) {
  const fs::path path = root_ / relative;
  // The bytes come from the shipped tree before Remove, so repeated damage never builds on an
  // earlier broken version.
  const std::vector<char> original = ReadAll(ShippedAssets() / (shipped.empty() ? relative : shipped));
  // The link is removed first, so the write below lands in a new file rather than through the link
  // into the shipped one.
  Remove(relative);
  switch (damage) {
    case Damage::Missing: break;
    case Damage::ZeroByte: WriteAll(path, {}); break;
    case Damage::Truncated:
      // Keeps size/2 bytes: a 1001-byte file keeps 500, and an empty or absent original gives an
      // empty file.
      WriteAll(path, std::vector<char>(original.begin(),
                                       original.begin() + static_cast<std::ptrdiff_t>(original.size() / 2)));
      break;
    case Damage::Garbage: {
      // A xorshift32 with a fixed seed gives the same bytes on every run, and 4096 of them when
      // the original is empty.
      std::vector<char> bytes(original.empty() ? 4096 : original.size());
      uint32_t x = 2463534242U;
      for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x & 0xffU);
      }
      WriteAll(path, bytes);
      break;
    }
    case Damage::HugePng: WriteDeclaredPng(path, 100000); break;
    case Damage::LargePng: WriteDeclaredPng(path, 30000); break;
    case Damage::PngBomb: WritePngBomb(path, 12000, 12000); break;
    case Damage::Directory: fs::create_directory(path); break;
    case Damage::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; break;
    case Damage::Unreadable:
      WriteAll(path, original);
      fs::permissions(path, fs::perms::none);
      break;
  }
}

// Each row is a filter byte 0 followed by w zero pixels. The loop runs h+1 times, and the last
// pass feeds nothing and calls Z_FINISH to flush the stream.
void WritePngBomb(const fs::path& path, uint32_t w, uint32_t h) {
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
  std::vector<unsigned char> row(w + 1, 0);  // filter byte, then the grey pixels
  std::vector<char> data;
  unsigned char out[65536];
  for (uint32_t y = 0; y <= h; ++y) {
    const bool last = y == h;
    z.next_in = row.data();
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    // Repeats while deflate filled the whole output buffer, because more output may still be
    // pending.
    do {
      z.next_out = out;
      z.avail_out = sizeof out;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      data.insert(data.end(), out, out + (sizeof out - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  std::vector<char> png = PngHeader(w, h, 0);
  PutChunk(png, "IDAT", data);
  PutChunk(png, "IEND", {});
  WriteAll(path, png);
}

VirtualPads::VirtualPads(int count) : count_(count) { Attach(); }

void VirtualPads::Attach() {
  // With no pads, the joystick subsystem is left alone and open_ stays false, so the destructor
  // does nothing.
  if (count_ == 0) return;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
  open_ = true;
  for (int i = 0; i < count_; ++i) {
    device_[i] = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_[i], 0);
    handle_[i] = SDL_JoystickOpen(device_[i]);
    ASSERT_NE(handle_[i], nullptr);
  }
}

VirtualPads::~VirtualPads() {
  // SDL_Quit (KitEnd) closes every joystick; only an early exit leaves ours open.
  if (!open_ || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
  for (SDL_Joystick* h : handle_)
    if (h) SDL_JoystickClose(h);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

// After this, the destructor skips the handles SDL has already freed.
void VirtualPads::Forget() {
  open_ = false;
  handle_[0] = handle_[1] = nullptr;
}

// Pads are numbered from 1, so pad 1 uses handle_[0].
void VirtualPads::Button(int pad, SDL_GameControllerButton button, bool down) {
  SDL_JoystickSetVirtualButton(handle_[pad - 1], button, down ? 1 : 0);
}

void VirtualPads::Axis(int pad, SDL_GameControllerAxis axis, int16_t value) {
  SDL_JoystickSetVirtualAxis(handle_[pad - 1], axis, value);
}

void VirtualPads::Detach(int pad) {
  SDL_Joystick*& h = handle_[pad - 1];
  ASSERT_NE(h, nullptr);
  const int device = FindDevice(h);
  ASSERT_GE(device, 0);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  SDL_JoystickClose(h);
  // Cleared so that the destructor does not close it again.
  h = nullptr;
}

void HoldKey(SDL_Scancode key, bool down) {
  // Writes straight into SDL's keyboard array, indexed by scancode, through const_cast.
  const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[key] = down ? 1 : 0;
}

double TimedStartUp() {
  const auto start = std::chrono::steady_clock::now();
  StartUp();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

uint32_t SeedForStage(int32_t stage) {
  // Tries seeds 1, 2, … and returns the first whose first draw, scaled to 8 stages, lands on
  // `stage`.
  for (uint32_t seed = 1;; ++seed) {
    Mt19937 mt{};
    SeedMt19937(mt, seed);
    if (ScaleDrawToIndex(NextMt19937(mt), 8) == stage) return seed;
  }
}

bool Pass() {
  // Stops after a failed frame without pumping messages, and treats -1 from ProcessMessages as the
  // end of the loop.
  if (!RunFrame()) return false;
  return ProcessMessages() != -1;
}

void ExpectSoundStep(const GameState& before, const GameState& after, const std::string& where) {
  EXPECT_EQ(after.frameCounter, before.frameCounter + 1) << where;
  EXPECT_TRUE(after.inMatch == 0 || after.inMatch == 1) << where;
  const MatchState& b = before.match;
  const MatchState& m = after.match;
  // Entering a match has no earlier match to compare against, so only a fresh round is checked.
  if (before.inMatch == 0 && after.inMatch == 1) {
    // A match began: a fresh first round.
    EXPECT_EQ(m.phase, MatchPhase::RoundIntro) << where;
    EXPECT_EQ(m.round, 1) << where;
    EXPECT_EQ(m.whiteWins + m.blackWins, 0) << where;
    EXPECT_EQ(m.scroll, 0.0) << where;
    return;
  }
  // No match before this pass: there is no rule to check between the two states.
  if (before.inMatch == 0) return;
  EXPECT_TRUE(rules_invariants::MatchIsSound(b, m)) << where;
  EXPECT_TRUE(m.stage >= 0 && m.stage < 8) << where;
  EXPECT_TRUE(rules_invariants::FighterIsSound(after.white, m.phase)) << where;
  EXPECT_TRUE(rules_invariants::FighterIsSound(after.black, m.phase)) << where;
}

int CountColour(Colour colour, int x0, int y0, int x1, int y1) {
  std::vector<uint32_t>& screen = Screen();
  // -1 marks a failed read, distinct from a count of zero.
  if (ReadScreenPixels(screen.data()) != 0) return -1;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += screen[static_cast<size_t>(y * kScreenWidth + x)] == colour;
  return n;
}

uint32_t PixelAt(int x, int y) {
  std::vector<uint32_t>& screen = Screen();
  // A sentinel returned when the back buffer cannot be read.
  if (ReadScreenPixels(screen.data()) != 0) return 0xFFFFFFFFU;
  return screen[static_cast<size_t>(y * kScreenWidth + x)];
}

}  // namespace robust
