/*
 * Encodes and decodes the four packet kinds as little-endian byte strings. Each packet opens with
 * a three-byte header: two fixed bytes, then the kind. The header is followed by fixed-width
 * fields for that kind; Commands adds one byte per command after a count byte. WritePacket and
 * ReadPacket both apply InRange, and ReadPacket also demands the exact size for the kind.
 */
#include "net/packet.h"

#include <initializer_list>

#include "input/commands.h"
#include "net/rollback.h"

namespace {
constexpr size_t kHeaderBytes = 3;
// Version 2 bytes, rules hash 8, seed 4, track count 1 and input delay 1, after the header: 19
// bytes in all.
constexpr size_t kHelloBytes = kHeaderBytes + 2 + 8 + 4 + 1 + 1;
// Six 4-byte fields and the count byte after the header: 28 bytes before the command bytes.
constexpr size_t kCommandsFixedBytes = kHeaderBytes + 6 * 4 + 1;
constexpr size_t kHashBytes = kHeaderBytes + 4 + 8;
constexpr size_t kGoodbyeBytes = kHeaderBytes + 1;
// Guarantees that a Commands packet at the largest count fits the buffer.
static_assert(kCommandsFixedBytes + kMaxCommandsPerPacket <= kMaxPacketBytes);

struct Writer {
  uint8_t* out;
  size_t at;
  void Put(uint64_t value, int bytes) {
    // Least significant byte first. Example: Put(0x0102, 2) writes 0x02 then 0x01.
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(value >> (8 * i));
  }
};

struct Reader {
  const uint8_t* data;
  size_t at;
  uint64_t Get(int bytes) {
    uint64_t value = 0;
    // Mirrors Writer::Put: byte i fills bits 8i upward.
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(data[at++]) << (8 * i);
    return value;
  }
};

bool HelloInRange(const HelloPacket& h) {
  // The same limits StartOnline clamps to. Both values travel in one byte each.
  return h.trackCount >= 0 && h.trackCount <= kMaxTrackCount && h.inputDelay >= 0 &&
         h.inputDelay <= kMaxInputDelay;
}

bool CommandsInRange(const CommandsPacket& c) {
  if (c.count < 1 || c.count > kMaxCommandsPerPacket) return false;
  // first + count must not wrap past UINT32_MAX.
  if (c.first > UINT32_MAX - static_cast<uint32_t>(c.count)) return false;
  for (int32_t i = 0; i < c.count; ++i)
    if ((c.bits[i] & ~kCommandBitsMask) != 0) return false;
  return true;
}

size_t PacketBytes(const Packet& p) {
  switch (p.kind) {
    case PacketKind::Hello: return kHelloBytes;
    case PacketKind::Commands:
      return kCommandsFixedBytes + static_cast<size_t>(p.commands.count);
    case PacketKind::Hash: return kHashBytes;
    case PacketKind::Goodbye: return kGoodbyeBytes;
  }
  // An unknown kind gets size 0, which WritePacket refuses.
  return 0;
}

bool InRange(const Packet& p) {
  switch (p.kind) {
    case PacketKind::Hello: return HelloInRange(p.hello);
    case PacketKind::Commands: return CommandsInRange(p.commands);
    case PacketKind::Hash: return true;
    case PacketKind::Goodbye: return static_cast<uint8_t>(p.goodbye) < kGoodbyeReasons;
  }
  return false;
}
}  // namespace

size_t WritePacket(const Packet& p, uint8_t* out, size_t capacity) {
  if (!InRange(p)) return 0;
  const size_t size = PacketBytes(p);
  // Returning 0 means nothing was written. Post relies on this to skip the packet.
  if (size == 0 || size > capacity) return 0;
  Writer w{out, 0};
  w.Put('V', 1);
  w.Put('Q', 1);
  w.Put(static_cast<uint8_t>(p.kind), 1);
  switch (p.kind) {
    case PacketKind::Hello:
      w.Put(p.hello.version, 2);
      w.Put(p.hello.rulesHash, 8);
      w.Put(p.hello.seed, 4);
      w.Put(static_cast<uint32_t>(p.hello.trackCount), 1);
      w.Put(static_cast<uint32_t>(p.hello.inputDelay), 1);
      break;
    case PacketKind::Commands: {
      const CommandsPacket& c = p.commands;
      for (uint32_t v : {c.sequence, c.ack, c.senderFrame, c.stamp, c.echo, c.first}) w.Put(v, 4);
      w.Put(static_cast<uint32_t>(c.count), 1);
      for (int32_t i = 0; i < c.count; ++i) w.Put(c.bits[i], 1);
      break;
    }
    case PacketKind::Hash:
      w.Put(p.hash.frame, 4);
      w.Put(p.hash.hash, 8);
      break;
    case PacketKind::Goodbye: w.Put(static_cast<uint8_t>(p.goodbye), 1); break;
  }
  return w.at;
}

bool ReadPacket(const uint8_t* data, size_t size, Packet& p) {
  if (data == nullptr || size < kHeaderBytes || size > kMaxPacketBytes) return false;
  if (data[0] != 'V' || data[1] != 'Q') return false;
  // Cleared first, so fields a kind does not read stay zero.
  p = Packet{};
  Reader r{data, kHeaderBytes};
  switch (data[2]) {
    case static_cast<uint8_t>(PacketKind::Hello):
      if (size != kHelloBytes) return false;
      p.kind = PacketKind::Hello;
      p.hello.version = static_cast<uint16_t>(r.Get(2));
      p.hello.rulesHash = r.Get(8);
      p.hello.seed = static_cast<uint32_t>(r.Get(4));
      p.hello.trackCount = static_cast<int32_t>(r.Get(1));
      p.hello.inputDelay = static_cast<int32_t>(r.Get(1));
      break;
    case static_cast<uint8_t>(PacketKind::Commands): {
      if (size < kCommandsFixedBytes) return false;
      p.kind = PacketKind::Commands;
      CommandsPacket& c = p.commands;
      for (uint32_t* v : {&c.sequence, &c.ack, &c.senderFrame, &c.stamp, &c.echo, &c.first})
        *v = static_cast<uint32_t>(r.Get(4));
      c.count = static_cast<int32_t>(r.Get(1));
      // The count is checked before the exact size, and both before the command bytes are read, so
      // reads stay inside data.
      if (c.count < 1 || c.count > kMaxCommandsPerPacket) return false;
      if (size != kCommandsFixedBytes + static_cast<size_t>(c.count)) return false;
      for (int32_t i = 0; i < c.count; ++i) c.bits[i] = static_cast<uint8_t>(r.Get(1));
      break;
    }
    case static_cast<uint8_t>(PacketKind::Hash):
      if (size != kHashBytes) return false;
      p.kind = PacketKind::Hash;
      p.hash.frame = static_cast<uint32_t>(r.Get(4));
      p.hash.hash = r.Get(8);
      break;
    case static_cast<uint8_t>(PacketKind::Goodbye):
      if (size != kGoodbyeBytes) return false;
      p.kind = PacketKind::Goodbye;
      // The reason byte is taken as is; the InRange check below refuses values at or above
      // kGoodbyeReasons.
      p.goodbye = static_cast<GoodbyeReason>(data[3]);
      break;
    default: return false;
  }
  // Decoded values pass the same range rules the writer applies.
  return InRange(p);
}
