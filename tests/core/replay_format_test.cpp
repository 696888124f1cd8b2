// Replay bytes: what is written reads back the same, runs keep it small, and
// every kind of damage is refused with a reason.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "tests/support/scripted_match.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Offsets in the file, as docs/replay-format.md lays it out.
constexpr size_t kVersionAt = 8;
// Widths follow the Forged calls below: 2 bytes for version and index, 4 for track, frame and run
// counts, 1 for pad count and the seeded byte.
constexpr size_t kGameVersionAt = 10;
constexpr size_t kRulesAt = 18;
constexpr size_t kTracksAt = 30;
constexpr size_t kPadsAt = 34;
constexpr size_t kSeededAt = 35;
constexpr size_t kIndexAt = 36;
// The frame count follows the 2-byte index at 36 and 624 four-byte generator words: 38 + 2496 =
// 2534.
constexpr size_t kFramesAt = 38 + 624 * 4;
constexpr size_t kRunCountAt = kFramesAt + 4;
constexpr size_t kRunsAt = kRunCountAt + 4;

// Recorded once, on first use, and shared by every test in the file. The arguments fix the frame
// counter at 300 with 3 tracks and 1 pad.
const Replay& Brawl() {
  static const Replay r = RecordScriptedMatch(MatchScript::Brawl, 99U, 300, 3, 1);
  return r;
}

// Writes width bytes low byte first: 625 with width 2 becomes 0x71 then 0x02.
void Poke(Bytes& b, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i)
    b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A field changed and the checksum made right again: only the field's own
// check can refuse it.
Bytes Forged(size_t at, uint64_t value, int width) {
  Bytes b = EncodeReplay(Brawl());
  Poke(b, at, value, width);
  // The last 4 bytes are a CRC-32 of everything before them. Rewriting it after the poke gets the
  // file past the checksum check.
  const size_t body = b.size() - 4;
  Poke(b, body, static_cast<uint32_t>(crc32(0L, b.data(), static_cast<uInt>(body))), 4);
  return b;
}

std::string Refusal(const Bytes& b) {
  // An empty result means the file was accepted. An empty error becomes "(no reason)", so a reason
  // search against it fails instead of passing.
  Replay r;
  std::string error;
  if (DecodeReplay(b.data(), b.size(), r, error)) return "";
  return error.empty() ? "(no reason)" : error;
}

TEST(ReplayFormat, WhatIsWrittenReadsBackTheSame) {
  const Replay& r = Brawl();
  const Bytes bytes = EncodeReplay(r);
  Replay back;
  std::string error;
  ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back.commands, r.commands);
  EXPECT_EQ(back.hashes, r.hashes);
  EXPECT_EQ(back.finalHash, r.finalHash);
  EXPECT_EQ(back.header.rulesHash, RulesHash());
  // 300, 3 and 1 are the arguments Brawl recorded with.
  EXPECT_EQ(back.header.frameCounter, 300U);
  EXPECT_EQ(back.header.trackCount, 3);
  EXPECT_EQ(back.header.padCount, 1);
  EXPECT_STREQ(back.header.gameVersion, r.header.gameVersion);
  EXPECT_EQ(std::memcmp(&back.header.random, &r.header.random, sizeof r.header.random), 0);
  // One state hash is stored per 60 frames.
  EXPECT_EQ(back.hashes.size(), ReplayFrameCount(r) / 60);
}

TEST(ReplayFormat, LongStretchesOfTheSameCommandsCostOneRun) {
  // Over 14,000 frames, mostly both players waiting for the clock.
  const Replay r = RecordScriptedMatch(MatchScript::FiveTimeUps, 5U, 10, 0, 0);
  ASSERT_GT(ReplayFrameCount(r), 14000U);
  const Bytes bytes = EncodeReplay(r);
  // Header 2.5 KB and 8 bytes per stored hash; the commands a few KB at most.
  EXPECT_LT(bytes.size(), kRunsAt + 8 * r.hashes.size() + 12 + 4000);
  // A run longer than 16 bits splits and still reads back.
  Replay idle = r;
  // 70000 frames of two zero commands each form a single run of more than 65535 frames, which has
  // to be split.
  idle.commands.assign(2 * 70000, 0);
  // The hash count is kept at frames / 60 so that the file stays consistent.
  idle.hashes.assign(70000 / 60, 1);
  const Bytes split = EncodeReplay(idle);
  Replay back;
  std::string error;
  ASSERT_TRUE(DecodeReplay(split.data(), split.size(), back, error)) << error;
  EXPECT_EQ(back.commands.size(), 140000U);
}

TEST(ReplayFormat, DamagedTruncatedForeignAndNewerFilesAreRefused) {
  const Bytes good = EncodeReplay(Brawl());
  const size_t end = good.size();
  // Toggles bit 4 of one byte; the checksum is left stale.
  auto flipped = [&good](size_t at) {
    Bytes b = good;
    b[at] ^= 0x10;
    return b;
  };
  auto cut = [&good](size_t size) {
    // Keeps only the first size bytes.
    return Bytes(good.begin(), good.begin() + static_cast<long>(size));
  };
  Bytes longer = good;
  longer.push_back(0);
  // Flipped bytes in checked fields must fail on the checksum. Forged bytes have a valid checksum
  // and must fail on their own field's check.
  struct Case {
    const char* label;
    Bytes bytes;
    const char* reason;  // part of the one line
  };
  // clang-format off
  const Case cases[] = {
      {"empty",                       {},                               "not a replay"},
      {"another file",                Bytes(5000, 'x'),                 "not a replay"},
      {"magic flipped",               flipped(2),                       "not a replay"},
      {"cut in the magic",            cut(5),                           "not a replay"},
      {"cut in the header",           cut(100),                         "truncated"},
      {"cut before the counts end",   cut(kRunCountAt + 2),             "truncated"},
      {"cut in the runs",             cut(kRunsAt + 5),                 "truncated"},
      {"last byte missing",           cut(end - 1),                     "truncated"},
      {"a byte too many",             longer,                           "bytes after its end"},
      {"newer format version",        Forged(kVersionAt, 2, 2),         "newer"},
      {"format version 0",            Forged(kVersionAt, 0, 2),         "version 0"},
      {"game version flipped",        flipped(kGameVersionAt),          "checksum"},
      {"rules hash flipped",          flipped(kRulesAt + 3),            "checksum"},
      {"a generator word flipped",    flipped(kIndexAt + 900),          "checksum"},
      {"a run flipped",               flipped(kRunsAt + 1),             "checksum"},
      {"a state hash flipped",        flipped(end - 20),                "checksum"},
      {"checksum flipped",            flipped(end - 1),                 "checksum"},
      {"game version not text",       Forged(kGameVersionAt + 7, 'x', 1), "game version"},
      {"negative track count",        Forged(kTracksAt, 0xFFFFFFFF, 4), "track count"},
      {"pad count 200",               Forged(kPadsAt, 200, 1),          "pad count"},
      {"seeded 2",                    Forged(kSeededAt, 2, 1),          "generator"},
      {"index past the words",        Forged(kIndexAt, 625, 2),         "generator"},
      {"frame count 0",               Forged(kFramesAt, 0, 4),          "frame or run count"},
      {"frame count 4 billion",       Forged(kFramesAt, 0xFFFFFFFF, 4), "frame or run count"},
      {"more runs than frames",       Forged(kRunCountAt, 1U << 24, 4), "frame or run count"},
      {"unknown command bits",        Forged(kRunsAt, 0x20, 1),         "command bits"},
      {"a run of length 0",           Forged(kRunsAt + 2, 0, 2),        "add up"},
      {"a run too long",              Forged(kRunsAt + 2, 0xFFFF, 2),   "add up"},
      {"a run too short",             Forged(kRunsAt + 2, 0, 1),        "add up"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each refusal must contain its expected reason and stay on one line.
    const std::string reason = Refusal(c.bytes);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
  }
  // The untouched file still decodes, so every refusal above comes from its damage alone.
  EXPECT_EQ(Refusal(good), "");
}

TEST(ReplayFormat, AReplayFromOtherRulesIsRefusedToPlay) {
  Replay r = Brawl();
  std::string error;
  EXPECT_TRUE(ReplayPlaysHere(r, error)) << error;
  // The change is made in memory after decoding, so only ReplayPlaysHere's comparison with these
  // rules can refuse it.
  r.header.rulesHash ^= 1;
  EXPECT_FALSE(ReplayPlaysHere(r, error));
  EXPECT_NE(error.find("other rules"), std::string::npos) << error;
}
}  // namespace
