/*
 * Feeds fuzz bytes to the replay reader and checks what it decides. A refused file must carry a
 * one-line reason. An accepted one must have a possible frame count, an even number of command
 * bytes, one hash per full interval, only known command bits and a generator index within 0 to
 * 624. Its encoding must read back the same, and a replay of up to 20000 frames must verify over a
 * possible number of frames.
 */
#include "fuzz/replay_decode_case.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "replay/playback.h"
#include "replay/replay.h"

namespace {
// Replays this long are played through as well; longer ones only decoded.
constexpr uint32_t kPlayedFrames = 20000;

bool SameReplay(const Replay& a, const Replay& b) {
  return a.commands == b.commands && a.hashes == b.hashes && a.finalHash == b.finalHash &&
         std::memcmp(&a.header, &b.header, sizeof a.header) == 0;
}
}  // namespace

std::string RunReplayDecodeCase(const uint8_t* data, size_t size, bool* accepted) {
  if (accepted != nullptr) *accepted = false;
  if (size == 0) return "";
  // The first byte is only the switch, so a one-byte input gives an empty file.
  std::vector<uint8_t> file(data + 1, data + size);
  // An odd switch overwrites the last four bytes with the CRC-32 of all the bytes before them,
  // lowest byte first: for an 8-byte file, the CRC of bytes 0 to 3 goes into bytes 4 to 7.
  if ((data[0] & 1U) != 0 && file.size() >= 4) {
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0L, file.data(), static_cast<uInt>(file.size() - 4)));
    for (size_t i = 0; i < 4; ++i) file[file.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  Replay replay;
  std::string error;
  if (!DecodeReplay(file.data(), file.size(), replay, error)) {
    if (error.empty()) return "refused without a reason";
    if (error.find('\n') != std::string::npos) return "a reason of more than one line";
    return "";
  }
  if (accepted != nullptr) *accepted = true;
  const uint32_t frames = ReplayFrameCount(replay);
  if (frames == 0 || frames > kReplayMaxFrames) return "accepted an impossible frame count";
  if (replay.commands.size() % 2 != 0) return "half a frame of commands";
  // Integer division: a last interval that is not full has no hash.
  if (replay.hashes.size() != frames / kReplayHashInterval) return "wrong number of hashes";
  for (uint8_t bits : replay.commands)
    if ((bits & ~kCommandBitsMask) != 0) return "accepted unknown command bits";
  if (replay.header.random.index < 0 || replay.header.random.index > 624)
    return "accepted an impossible generator index";
  // What is read writes back to bytes that read the same.
  const std::vector<uint8_t> again = EncodeReplay(replay);
  Replay back;
  if (!DecodeReplay(again.data(), again.size(), back, error))
    return "its own encoding refused: " + error;
  if (!SameReplay(replay, back)) return "its own encoding reads differently";
  if (frames <= kPlayedFrames) {
    const VerifyResult v = VerifyReplay(replay);
    if (v.frames == 0 || v.frames > frames) return "verification played an impossible frame count";
  }
  return "";
}
