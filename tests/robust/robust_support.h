#pragma once
// Helpers of the robustness tests: a scratch game folder whose files can be
// broken one by one, virtual joypads, and the whole game started, run and shut
// down as the program does it. SDL is used directly here: this is test code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/types.h"

namespace robust {
namespace fs = std::filesystem;

// What a case does to one path of the game folder.
enum class Damage : uint8_t {
  Missing,      // removed (a folder with everything in it)
  ZeroByte,     // an empty file
  Truncated,    // the first half of the shipped file
  Garbage,      // random bytes of the shipped file's length
  HugePng,      // a PNG header declaring 100000 x 100000 pixels, and nothing more
  LargePng,     // a PNG header declaring 30000 x 30000 pixels, and nothing more
  PngBomb,      // a complete, valid 12000 x 12000 PNG of 150 KB
  Directory,    // an empty folder under the file's name
  Fifo,         // a named pipe under the file's name
  Unreadable,   // the shipped bytes with mode 000
};

// The game's folder copied to a fresh temporary folder, every file a symbolic
// link to the shipped one, so that a case breaks exactly its own files (a link
// is removed before anything is written in its place). It is the working
// directory for the object's life.
class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const fs::path& root() const { return root_; }
  // `shipped` names the shipped file whose bytes a damage starts from.
  void Apply(Damage damage, const std::string& relative, const std::string& shipped = "");
  // A link to a shipped file under another name (for the music folder).
  void LinkAs(const std::string& shipped, const std::string& relative);
  void Remove(const std::string& relative);
  // Replaces every link with a copy of the file it points to, so that a user
  // who cannot enter the checkout's folders can still read the game's files.
  void CopyLinkedFiles();

 private:
  fs::path previous_;
  fs::path root_;
};

fs::path ShippedAssets();

// Writes a PNG of w x h grey pixels, all zero, compressed as far as zlib goes.
void WritePngBomb(const fs::path& path, uint32_t w, uint32_t h);

// Game controllers attached before the kit starts, so that they are counted.
class VirtualPads {
 public:
  explicit VirtualPads(int count);
  ~VirtualPads();  // closes what the kit has not already closed
  VirtualPads(const VirtualPads&) = delete;
  VirtualPads& operator=(const VirtualPads&) = delete;

  void Button(int pad, SDL_GameControllerButton button, bool down);
  void Axis(int pad, SDL_GameControllerAxis axis, int16_t value);
  // Unplugs the pad at once, as pulling its cable does.
  void Detach(int pad);
  // The kit has ended: SDL has already let go of the pads.
  void Forget();

 private:
  void Attach();
  int count_ = 0;
  int device_[2] = {-1, -1};
  SDL_Joystick* handle_[2] = {nullptr, nullptr};
  bool open_ = false;
};

// Under the dummy video driver no keyboard sends events: the test sets the key
// in SDL's own keyboard state, which is what the game's keyboard read returns.
void HoldKey(SDL_Scancode key, bool down);

// Seconds taken by StartUp().
double TimedStartUp();

// A seed under which the first draw of a match picks `stage`.
uint32_t SeedForStage(int32_t stage);

// One pass as the program runs it, without the pacing: false when the loop
// would end (Escape or the window closed).
bool Pass();

// Checks the rules' invariants of the state after a pass against the state
// before it; adds a test failure naming `where` for each broken one.
void ExpectSoundStep(const GameState& before, const GameState& after,
                     const std::string& where);

// Pixels of exactly this colour within [x0, x1) x [y0, y1) of the back buffer.
int CountColour(Colour colour, int x0, int y0, int x1, int y1);
uint32_t PixelAt(int x, int y);

}  // namespace robust
