#pragma once
#include <cstddef>
#include <cstdint>

// What the two sides send each other, as small little-endian datagrams that
// begin with 'V' 'Q' and a kind byte. The reader trusts nothing: a packet of
// the wrong length or with a field out of range is dropped whole.
inline constexpr uint16_t kProtocolVersion = 1;
inline constexpr size_t kMaxPacketBytes = 96;
// Commands one packet carries at most: every one the other side has not
// acknowledged, which the session keeps well below this.
inline constexpr int32_t kMaxCommandsPerPacket = 48;
inline constexpr int32_t kMaxTrackCount = 50;

enum class PacketKind : uint8_t { Hello = 1, Commands = 2, Hash = 3, Goodbye = 4 };

enum class GoodbyeReason : uint8_t { Quit, Desync, Refused };
inline constexpr uint8_t kGoodbyeReasons = 3;

// The handshake, each way: who may play whom, and on what terms.
struct HelloPacket {
  uint16_t version;
  uint64_t rulesHash;
  uint32_t seed;        // the host's generator seed (the joiner's is ignored)
  int32_t trackCount;   // 0..kMaxTrackCount
  int32_t inputDelay;   // 0..8
};

// This side's commands from `first` on, what it has of the other side's, and
// the stamps that measure the round trip.
struct CommandsPacket {
  uint32_t sequence;     // counts packets, to count the lost ones
  uint32_t ack;          // the other side's commands are known below this frame
  uint32_t senderFrame;  // frames the sender has simulated
  uint32_t stamp;        // the sender's clock
  uint32_t echo;         // the latest stamp the sender received
  uint32_t first;
  int32_t count;  // 1..kMaxCommandsPerPacket
  uint8_t bits[kMaxCommandsPerPacket];
};

// The hash of the state after a frame the sender has confirmed.
struct HashPacket {
  uint32_t frame;
  uint64_t hash;
};

struct Packet {
  PacketKind kind;
  HelloPacket hello;
  CommandsPacket commands;
  HashPacket hash;
  GoodbyeReason goodbye;
};

// The bytes of `packet` in `out`; 0 when it does not fit or holds a field out
// of range.
size_t WritePacket(const Packet& packet, uint8_t* out, size_t capacity);

// True when `data` is exactly one well-formed packet, read into `packet`.
bool ReadPacket(const uint8_t* data, size_t size, Packet& packet);
