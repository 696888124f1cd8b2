// The packet reader on built datagrams with known verdicts, then every input
// kept from fuzzing it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/packet_case.h"
#include "net/packet.h"
#include "tests/regress/replay_support.h"

namespace {
using Bytes = std::vector<uint8_t>;

// WritePacket reports 0 bytes for a packet it refuses, so this returns an empty vector in that
// case, which is what the first test's non-empty assertion relies on.
Bytes Written(const Packet& p) {
  uint8_t out[kMaxPacketBytes];
  const size_t size = WritePacket(p, out, sizeof out);
  return Bytes(out, out + size);
}

Packet Commands(uint32_t first, int32_t count, uint8_t bits) {
  Packet p{};
  p.kind = PacketKind::Commands;
  p.commands = CommandsPacket{4, 2, 9, 101, 41, first, count, {}};
  // The loop stops at kMaxCommandsPerPacket, so an out-of-range count such as 49 still builds a
  // packet for the writer to refuse.
  for (int32_t i = 0; i < count && i < kMaxCommandsPerPacket; ++i) p.commands.bits[i] = bits;
  return p;
}

Packet Hello(int32_t tracks, int32_t delay) {
  Packet p{};
  p.kind = PacketKind::Hello;
  p.hello = HelloPacket{kProtocolVersion, 0xABCDEF0123456789ULL, 0xFFFFFFFFU, tracks, delay};
  return p;
}

TEST(PacketFormat, EveryKindReadsBackAsWritten) {
  Packet hash{};
  hash.kind = PacketKind::Hash;
  hash.hash = HashPacket{119, 0x0102030405060708ULL};
  Packet bye{};
  bye.kind = PacketKind::Goodbye;
  bye.goodbye = GoodbyeReason::Desync;
  // The commands case uses 48 commands starting 48 below the 32-bit limit, so its frames reach the
  // top without wrapping; the bad list below crosses each of these edges by one.
  for (const Packet& p : {Hello(50, 8), Commands(0xFFFFFFFFU - 48U, 48, 0x1F), hash, bye}) {
    const Bytes bytes = Written(p);
    ASSERT_FALSE(bytes.empty());
    Packet back;
    ASSERT_TRUE(ReadPacket(bytes.data(), bytes.size(), back));
    // Writing the read-back packet again and comparing bytes checks every field of every kind
    // without comparing each kind's fields by hand.
    EXPECT_EQ(Written(back), bytes);
  }
  Packet back;
  const Bytes hello = Written(Hello(3, 2));
  ASSERT_TRUE(ReadPacket(hello.data(), hello.size(), back));
  EXPECT_EQ(back.hello.rulesHash, 0xABCDEF0123456789ULL);
  EXPECT_EQ(back.hello.seed, 0xFFFFFFFFU);
  EXPECT_EQ(back.hello.trackCount, 3);
  EXPECT_EQ(back.hello.inputDelay, 2);
}

TEST(PacketFormat, FieldsOutOfRangeAreNeitherWrittenNorRead) {
  // clang-format off
  const Packet bad[] = {
    Hello(51, 2), Hello(-1, 2), Hello(3, 9), Hello(3, -1),
    Commands(0, 0, 0), Commands(0, 49, 0), Commands(0, 3, 0x20), Commands(0xFFFFFFFFU, 2, 0),
  };
  // clang-format on
  for (const Packet& p : bad) {
    uint8_t out[kMaxPacketBytes];
    // A refused packet writes nothing: the size returned is 0, which Written turns into an empty
    // vector.
    EXPECT_EQ(WritePacket(p, out, sizeof out), 0U);
  }
  // The same faults made by hand in good bytes.
  struct Case {
    const char* label;
    Bytes bytes;
  };
  Bytes hello = Written(Hello(3, 2));
  Bytes commands = Written(Commands(10, 3, 1));
  Bytes badDelay = hello, badTracks = hello, badBits = commands, badCount = commands,
        zeroCount = commands, badMagic = hello, badKind = hello, longer = commands,
        shorter = commands, badReason = {'V', 'Q', 4, 3}, wrapping = commands;
  // In a Hello the delay is the last byte and the track count the one before it, so these two
  // lines put 9 and 51 where the writer would never put them.
  badDelay.back() = 9;
  badTracks[hello.size() - 2] = 51;
  badBits.back() = 0x21;
  // Offset 27 holds the command count; with 4 there, the three bit bytes that follow are too few,
  // while 0 gives a packet with no commands.
  badCount[27] = 4;
  zeroCount[27] = 0;
  badMagic[1] = 'X';
  badKind[2] = 5;
  longer.push_back(0);
  shorter.pop_back();
  // Four 0xFF bytes make the first frame 0xFFFFFFFF in either byte order, so the three commands
  // after it would wrap past zero.
  for (size_t i = 23; i < 27; ++i) wrapping[i] = 0xFF;
  // clang-format off
  const Case cases[] = {
    {"empty",          {}},
    {"header only",    {'V', 'Q', 2}},
    {"delay 9",        badDelay},
    {"51 tracks",      badTracks},
    {"command bits",   badBits},
    {"count too big for the bytes", badCount},
    {"no commands",    zeroCount},
    {"magic",          badMagic},
    {"kind",           badKind},
    {"a byte too many", longer},
    {"a byte short",   shorter},
    {"goodbye reason", badReason},
    {"frames wrap",    wrapping},
    {"oversized",      Bytes(kMaxPacketBytes + 1, 'V')},
  };
  // clang-format on
  for (const Case& c : cases) {
    Packet p;
    // The label is streamed so a failure names the faulty case.
    EXPECT_FALSE(ReadPacket(c.bytes.data(), c.bytes.size(), p)) << c.label;
  }
}

TEST(PacketReplay, KeptInputsKeepTheRules) {
  const auto inputs = replay::StoredInputs("packet");
  // StoredInputs swallows a missing folder and returns nothing, so this assertion keeps the test
  // from passing on zero inputs.
  ASSERT_FALSE(inputs.empty());
  for (const auto& [name, bytes] : inputs)
    EXPECT_EQ(RunPacketCase(replay::Bytes(bytes), bytes.size()), "") << name;
}
}  // namespace
