/*
 * Checks the rules one datagram must keep. A packet that reads must write back to the same length
 * and bytes. The datagram, whole and cut short, is then fed to a copy of a session already in
 * play, which ticks twelve times before its rollback and outbox limits are checked.
 */
#include "fuzz/packet_case.h"

#include <cstring>

#include "net/online.h"
#include "net/packet.h"

namespace {
// A session past its handshake, as a packet from the wire finds it.
OnlineSession PlayingSession() {
  OnlineSession s;
  StartOnline(s, true, 2, 77, 3, 0x1234, 0);
  Packet hello{};
  hello.kind = PacketKind::Hello;
  hello.hello = HelloPacket{kProtocolVersion, 0x1234, 5, 1, 2};
  uint8_t bytes[kMaxPacketBytes];
  const size_t size = WritePacket(hello, bytes, sizeof bytes);
  Outbox out{};
  ReceivePacket(s, bytes, size, 0, out);
  return s;
}
}  // namespace

std::string RunPacketCase(const uint8_t* data, size_t size) {
  Packet packet;
  if (ReadPacket(data, size, packet)) {
    uint8_t again[kMaxPacketBytes];
    const size_t written = WritePacket(packet, again, sizeof again);
    if (written != size) return "a packet read does not write back to its length";
    if (std::memcmp(again, data, size) != 0) return "a packet read does not write back as it was";
  }
  // Made on the first call only; each case works on its own copy below, so no case sees what an
  // earlier one did to the session.
  static OnlineSession start = PlayingSession();
  if (start.phase != OnlinePhase::Playing) return "the handshake did not start play";
  OnlineSession s = start;
  Outbox out{};
  // The datagram whole, then cut after each of its first bytes.
  ReceivePacket(s, data, size, 10, out);
  // Cuts run from 0 up to 7 bytes and stay below the size: a 3-byte datagram adds cuts of 0, 1 and
  // 2.
  for (size_t cut = 0; cut < size && cut < 8; ++cut) ReceivePacket(s, data, cut, 10, out);
  for (int32_t pass = 0; pass < 12; ++pass) {
    FrameEvents events{};
    // The outbox is emptied before each tick, so the capacity check after the loop looks at the
    // last tick's sends only.
    out.count = 0;
    // The value passed rises by 17 a pass: 20, 37, and so on up to 207 on the twelfth.
    TickOnline(s, PlayerCommand{}, 20 + 17 * pass, events, out);
  }
  const RollbackSession& r = s.rollback;
  if (r.largestRollback > kMaxPrediction) return "a rollback went past the guessing limit";
  if (r.remoteNext > r.frame + kCommandWindow / 2U) return "commands taken past the window";
  if (r.frame > 12) return "more frames than passes";
  if (out.count > Outbox::kCapacity) return "the outbox overflowed";
  return "";
}
