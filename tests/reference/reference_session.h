#pragma once
// Stored reference sessions: the raw device input of every pass, and what the
// whole program did on it (a hash of the rules' state and the sounds started),
// played through the real loop over the recording platform. A session that no
// longer plays out the same is a change of the game's behaviour.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GameState;

namespace reference {

// The keys a session presses, as bits of DeviceFrame::keys.
enum KeyBit : uint8_t {
  kKeyS = 1,
  kKeyA = 2,
  kKeyD = 4,
  kKeyDown = 8,
  kKeyLeft = 16,
  kKeyRight = 32,
  kKeyR = 64,
};

// What the devices hold during one pass.
struct DeviceFrame {
  uint8_t keys = 0;
  uint32_t pad[2] = {};  // the platform's button bits, 0x10 << k for button k
  int32_t stickX[2] = {};
  int32_t stickY[2] = {};
};

struct Session {
  std::string name;
  uint32_t seed = 0;  // the clock's seconds at start-up, which seed the generator
  int pads = 0;       // joypads found at start-up: 0 keyboard, 1 or 2
  int tracks = 0;     // music files in the folder
  std::vector<DeviceFrame> input;
  // After each pass: the state's hash and the sounds started ("-" for none).
  std::vector<uint64_t> hashes;
  std::vector<std::string> sounds;
};

// Starts the program over the recording platform with the session's seed,
// joypads and music, runs one pass per input frame and fills hashes and sounds.
// False with a message when the program ended before the input did.
// `watch`, when given, sees the state after every pass.
bool Play(Session& session, std::string* error,
          const std::function<void(const GameState&)>& watch = {});

bool Save(const Session& session, const std::string& path, std::string* error);
bool Load(const std::string& path, Session& session, std::string* error);

}  // namespace reference
