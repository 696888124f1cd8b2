// The replay file: a fixed header, the commands as runs of equal frames, the
// state hashes, a CRC-32 over all of it. Little-endian throughout.
#include <zlib.h>

#include <cstring>

#include "replay/replay.h"

namespace {
// Every file starts with these eight bytes; DecodeReplay checks them before anything else, so
// other files get "not a replay file".
constexpr char kMagic[8] = {'V', 'Q', 'D', 'R', 'P', 'L', 'A', 'Y'};
// Words in the random generator's state, four bytes each, which makes 2496 of the 2542 bytes in
// the fixed part.
constexpr size_t kWords = 624;
// magic, version, game version, rules hash, frame counter, track count, pad
// count, seeded, index, the generator's words, frame count, run count.
constexpr size_t kFixedSize = 8 + 2 + 8 + 8 + 4 + 4 + 1 + 1 + 2 + kWords * 4 + 4 + 4;
constexpr size_t kRunSize = 4;  // White's bits, Black's bits, 16-bit length
// A run's length is 16 bits, so PutRuns splits longer stretches: 70000 equal frames become runs of
// 65535 and 4465.
constexpr uint32_t kMaxRunLength = 0xFFFF;

// Appends the low `bytes` bytes of value, lowest first: Put(out, 0x0102, 2) appends 0x02 then
// 0x01.
void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads little-endian bytes at `at` and moves `at` past them, with no bounds check, so the caller
// must know they exist.
uint64_t Get(const uint8_t* data, size_t& at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<uint64_t>(data[at + static_cast<size_t>(i)]) << (8 * i);
  at += static_cast<size_t>(bytes);
  return value;
}

uint32_t Crc(const uint8_t* data, size_t size) {
  return static_cast<uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

// The run count comes before the runs, so runs are built in a side buffer. Frames A A A C become
// (A,3),(C,1), count 2.
void PutRuns(std::vector<uint8_t>& out, const std::vector<uint8_t>& commands) {
  std::vector<uint8_t> runs;
  uint32_t count = 0;
  for (size_t i = 0; i < commands.size(); i += 2) {
    uint32_t length = 1;
    while (i + 2 < commands.size() && length < kMaxRunLength && commands[i + 2] == commands[i] &&
           commands[i + 3] == commands[i + 1]) {
      ++length;
      i += 2;
    }
    runs.push_back(commands[i]);
    runs.push_back(commands[i + 1]);
    Put(runs, length, 2);
    ++count;
  }
  Put(out, count, 4);
  out.insert(out.end(), runs.begin(), runs.end());
}

bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

// Reads the fields in file order from just after the format version, and validates them only after
// all reads.
bool ReadHeader(const uint8_t* data, size_t& at, ReplayHeader& h, std::string& error) {
  std::memcpy(h.gameVersion, data + at, sizeof h.gameVersion);
  at += sizeof h.gameVersion;
  // A NUL last byte lets gameVersion be used as C text, as ReplayPlaysHere does.
  if (h.gameVersion[sizeof h.gameVersion - 1] != '\0')
    return Fail(error, "damaged replay: the game version is not text");
  h.rulesHash = Get(data, at, 8);
  h.frameCounter = static_cast<uint32_t>(Get(data, at, 4));
  // The four bytes are taken as signed, so values from 2^31 up turn negative and fail the range
  // check below.
  h.trackCount = static_cast<int32_t>(static_cast<uint32_t>(Get(data, at, 4)));
  h.padCount = static_cast<int32_t>(Get(data, at, 1));
  h.random.seeded = static_cast<int32_t>(Get(data, at, 1));
  h.random.index = static_cast<int32_t>(Get(data, at, 2));
  for (size_t i = 0; i < kWords; ++i) h.random.words[i] = static_cast<uint32_t>(Get(data, at, 4));
  if (h.trackCount < 0 || h.trackCount > kReplayMaxTrackCount)
    return Fail(error, "damaged replay: impossible track count");
  // padCount comes from one byte, so it is never negative and only the upper bound needs checking.
  if (h.padCount > kReplayMaxPadCount) return Fail(error, "damaged replay: impossible pad count");
  // seeded must be 0 or 1, index at most 624, and an unseeded generator must have index 0.
  if (h.random.seeded > 1 || h.random.index > static_cast<int32_t>(kWords) ||
      (h.random.seeded == 0 && h.random.index != 0))
    return Fail(error, "damaged replay: impossible random generator state");
  return true;
}

bool ReadRuns(const uint8_t* data, size_t& at, uint32_t runs, uint32_t frames,
              std::vector<uint8_t>& commands, std::string& error) {
  commands.reserve(2 * static_cast<size_t>(frames));
  for (uint32_t r = 0; r < runs; ++r) {
    const uint8_t white = data[at], black = data[at + 1];
    at += 2;
    const uint32_t length = static_cast<uint32_t>(Get(data, at, 2));
    if (((white | black) & ~kCommandBitsMask) != 0)
      return Fail(error, "damaged replay: unknown command bits");
    // Checked before appending, so commands never outgrows 2 * frames: with 100 frames, runs of 60
    // and 50 fail at the second.
    if (length == 0 || commands.size() / 2 + length > frames)
      return Fail(error, "damaged replay: the command runs do not add up to the frame count");
    for (uint32_t i = 0; i < length; ++i) {
      commands.push_back(white);
      commands.push_back(black);
    }
  }
  if (commands.size() / 2 != frames)
    return Fail(error, "damaged replay: the command runs do not add up to the frame count");
  return true;
}
}  // namespace

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
  const ReplayHeader& h = replay.header;
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  Put(out, kReplayFormatVersion, 2);
  out.insert(out.end(), h.gameVersion, h.gameVersion + sizeof h.gameVersion);
  out[out.size() - 1] = 0;
  Put(out, h.rulesHash, 8);
  Put(out, h.frameCounter, 4);
  Put(out, static_cast<uint32_t>(h.trackCount), 4);
  Put(out, static_cast<uint32_t>(h.padCount), 1);
  Put(out, static_cast<uint32_t>(h.random.seeded), 1);
  Put(out, static_cast<uint32_t>(h.random.index), 2);
  for (uint32_t word : h.random.words) Put(out, word, 4);
  Put(out, ReplayFrameCount(replay), 4);
  PutRuns(out, replay.commands);
  // DecodeReplay expects frames / 60 hashes, the number AddFrame keeps.
  for (uint64_t hash : replay.hashes) Put(out, hash, 8);
  Put(out, replay.finalHash, 8);
  Put(out, Crc(out.data(), out.size()), 4);
  return out;
}

bool DecodeReplay(const uint8_t* data, size_t size, Replay& replay, std::string& error) {
  replay = Replay{};
  if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return Fail(error, "not a replay file");
  if (size < kFixedSize) return Fail(error, "truncated replay");
  size_t at = sizeof kMagic;
  const uint64_t version = Get(data, at, 2);
  if (version > kReplayFormatVersion) {
    error = "replay format version " + std::to_string(version) +
            " is newer than this build reads (" + std::to_string(kReplayFormatVersion) + ")";
    return false;
  }
  if (version == 0) return Fail(error, "damaged replay: format version 0");
  // The counts first: they give the size, and the checksum comes before any field.
  size_t countsAt = kFixedSize - 8;
  const uint32_t frames = static_cast<uint32_t>(Get(data, countsAt, 4));
  const uint32_t runs = static_cast<uint32_t>(Get(data, countsAt, 4));
  // Each run covers at least one frame, so there can be no more runs than frames.
  if (frames == 0 || frames > kReplayMaxFrames || runs == 0 || runs > frames)
    return Fail(error, "damaged replay: impossible frame or run count");
  const size_t hashCount = frames / kReplayHashInterval;
  // With 130 frames in 3 runs: 2542 + 12 + 2 * 8 + 8 for the final hash + 4 for the CRC = 2582
  // bytes.
  const size_t expected = kFixedSize + runs * kRunSize + hashCount * 8 + 8 + 4;
  // The size must match exactly, so every Get below stays inside the buffer.
  if (size < expected) return Fail(error, "truncated replay");
  if (size > expected) return Fail(error, "damaged replay: bytes after its end");
  size_t crcAt = expected - 4;
  if (Get(data, crcAt, 4) != Crc(data, expected - 4))
    return Fail(error, "damaged replay: checksum mismatch");
  if (!ReadHeader(data, at, replay.header, error)) return false;
  // ReadHeader stops at the counts, already read, so the runs start at kFixedSize.
  at = kFixedSize;
  if (!ReadRuns(data, at, runs, frames, replay.commands, error)) return false;
  replay.hashes.reserve(hashCount);
  for (size_t i = 0; i < hashCount; ++i) replay.hashes.push_back(Get(data, at, 8));
  replay.finalHash = Get(data, at, 8);
  return true;
}

// Only the rules hash decides; the game version appears only in the message.
bool ReplayPlaysHere(const Replay& replay, std::string& error) {
  if (replay.header.rulesHash == RulesHash()) return true;
  error = std::string("replay recorded by a build with other rules (game version ") +
          replay.header.gameVersion + ")";
  return false;
}
