/*
 * Runs one side of an online match. The Hello exchange moves the session from Connecting to
 * Playing and starts the rollback session with the agreed seed, track count and input delay.
 * ReceivePacket sorts each datagram by kind. TickOnline advances at most one frame per pass, sends
 * commands and periodic hashes, and checks the other side's hashes against this side's. Every
 * packet goes into the caller's Outbox, and End keeps only the first reason the session stopped.
 */
#include "net/online.h"

#include "platform/platform.h"

namespace {
constexpr int32_t kFrameMillis = 17;
// A side ahead by this many frames holds back one pass in every few.
constexpr int32_t kAheadFrames = 2;
constexpr int32_t kPassesBetweenWaits = 6;

void Post(Outbox& out, const Packet& packet, bool reliable) {
  // A full outbox or a packet WritePacket refuses is dropped without notice, reliable or not.
  if (out.count >= Outbox::kCapacity) return;
  const size_t size = WritePacket(packet, out.bytes[out.count], kMaxPacketBytes);
  if (size == 0) return;
  out.sizes[out.count] = size;
  out.reliable[out.count] = reliable;
  ++out.count;
}

void End(OnlineSession& s, OnlineEnd end) {
  // Once ended, later reasons are ignored, so the first cause is the one reported.
  if (s.phase == OnlinePhase::Ended) return;
  s.phase = OnlinePhase::Ended;
  s.end = end;
}

void SendHello(OnlineSession& s, Outbox& out) {
  Packet p{};
  p.kind = PacketKind::Hello;
  p.hello = HelloPacket{kProtocolVersion, s.rulesHash, s.seed, s.trackCount, s.inputDelay};
  Post(out, p, true);
  s.helloSent = true;
}

void ReceiveHello(OnlineSession& s, const HelloPacket& h, Outbox& out) {
  if (s.phase != OnlinePhase::Connecting) return;
  // On a mismatch this side sends Goodbye Refused and ends with the reason it found itself; the
  // other side will end with Refused.
  if (h.version != kProtocolVersion || h.rulesHash != s.rulesHash) {
    Packet p{};
    p.kind = PacketKind::Goodbye;
    p.goodbye = GoodbyeReason::Refused;
    Post(out, p, true);
    End(s, h.version != kProtocolVersion ? OnlineEnd::VersionDiffers : OnlineEnd::RulesDiffer);
    return;
  }
  // A side that has not yet introduced itself answers now, so each side both sends and receives a
  // Hello.
  if (!s.helloSent) SendHello(s, out);
  // The guest takes the host's seed and track count, so both sides build the same starting state.
  if (!s.isHost) {
    s.seed = h.seed;
    s.trackCount = h.trackCount;
  }
  // Each side applies the same rule to the same pair of delays, so both sides settle on the larger
  // one. Example: 2 and 4 give 4 on both sides.
  if (h.inputDelay > s.inputDelay) s.inputDelay = h.inputDelay;
  StartSession(s.rollback, OnlineStartState(s.seed), s.isHost ? Side::White : Side::Black,
               s.inputDelay, s.trackCount, s.recordMatches);
  // The first hash covers frame 59, and SendHash then steps forward by kHashEveryFrames.
  s.nextHashFrame = kHashEveryFrames - 1U;
  s.phase = OnlinePhase::Playing;
}

void ReceiveCommands(OnlineSession& s, const CommandsPacket& c, int32_t now) {
  RollbackSession& r = s.rollback;
  // Acks past what this side sent, or commands far past what it can hold,
  // come from a confused or hostile sender.
  if (c.ack > r.localNext || c.first > r.remoteNext + kCommandWindow) {
    ++s.dropped;
    return;
  }
  // Only a newer sequence number updates the loss count, the stamps and the ping. A late or
  // repeated packet still delivers its ack and commands below.
  if (!s.heardCommands || c.sequence > s.highestSequence) {
    const uint32_t expected = s.heardCommands ? s.highestSequence + 1U : 0U;
    // Example: if the last sequence heard was 10 and this one is 13, sequences 11 and 12 count as
    // lost. A first packet numbered 3 counts three as lost.
    if (c.sequence > expected) s.lostPackets += c.sequence - expected;
    s.highestSequence = c.sequence;
    s.heardCommands = true;
    s.echo = c.stamp;
    if (c.senderFrame > s.remoteFrame) s.remoteFrame = c.senderFrame;
    // The unsigned subtraction survives the clock wrapping. An echo of 0 means the other side had
    // no stamp to return yet.
    const int32_t trip = static_cast<int32_t>(static_cast<uint32_t>(now) - c.echo);
    if (c.echo != 0 && trip >= 0 && trip < 60000) s.pingMillis = trip;
  }
  if (c.ack > s.remoteAck) s.remoteAck = c.ack;
  for (int32_t i = 0; i < c.count; ++i)
    AddRemoteCommand(r, c.first + static_cast<uint32_t>(i), c.bits[i]);
}

void ReceiveHash(OnlineSession& s, const HashPacket& h) {
  if (h.frame > s.rollback.frame + kCommandWindow) {
    ++s.dropped;
    return;
  }
  for (int32_t i = 0; i < s.theirHashCount; ++i)
    if (s.theirHashes[i].frame == h.frame) return;
  // When the list is full, the oldest entry, at index 0, is shifted out to make room.
  if (s.theirHashCount == kPendingHashes) {
    for (int32_t i = 1; i < kPendingHashes; ++i) s.theirHashes[i - 1] = s.theirHashes[i];
    --s.theirHashCount;
  }
  s.theirHashes[s.theirHashCount++] = h;
}

// Compares the other side's hashes with this side's once both know the frame.
void CompareHashes(OnlineSession& s, Outbox& out) {
  int32_t kept = 0;
  for (int32_t i = 0; i < s.theirHashCount; ++i) {
    const HashPacket h = s.theirHashes[i];
    uint64_t mine = 0;
    if (ConfirmedHash(s.rollback, h.frame, mine)) {
      if (mine != h.hash) {
        s.desyncFrame = h.frame;
        SayGoodbye(s, GoodbyeReason::Desync, out);
        End(s, OnlineEnd::Desync);
        return;
      }
      continue;
    }
    // Not confirmed here yet: keep it; long forgotten: let it go.
    if (h.frame >= s.rollback.confirmedNext) s.theirHashes[kept++] = h;
  }
  // Entries that were compared and matched are gone. Entries below confirmedNext that could not be
  // compared are also gone.
  s.theirHashCount = kept;
}

void SendCommands(OnlineSession& s, int32_t now, Outbox& out) {
  const RollbackSession& r = s.rollback;
  Packet p{};
  p.kind = PacketKind::Commands;
  CommandsPacket& c = p.commands;
  // Sending restarts at the first frame the other side has not acknowledged, capped to the latest
  // kMaxCommandsPerPacket. Example: with a cap of 10, an ack at 5 and localNext at 30, frames
  // 20..29 are sent.
  uint32_t first = s.remoteAck;
  if (r.localNext - first > static_cast<uint32_t>(kMaxCommandsPerPacket))
    first = r.localNext - static_cast<uint32_t>(kMaxCommandsPerPacket);
  // With nothing new to say the latest command goes again, for the ack and
  // the stamps.
  if (first >= r.localNext) first = r.localNext == 0 ? 0 : r.localNext - 1U;
  c.sequence = s.sequence++;
  c.ack = r.remoteNext;
  c.senderFrame = r.frame;
  // Setting the low bit keeps every stamp nonzero, so a zero echo can only mean that nothing was
  // echoed.
  c.stamp = static_cast<uint32_t>(now) | 1U;
  c.echo = s.echo;
  c.first = first;
  c.count = static_cast<int32_t>(r.localNext - first);
  // The count is 0 only while localNext is 0, before any local command exists.
  if (c.count == 0) return;
  for (int32_t i = 0; i < c.count; ++i)
    c.bits[i] = r.local[(first + static_cast<uint32_t>(i)) & (kCommandWindow - 1U)];
  Post(out, p, false);
}

void SendHash(OnlineSession& s, Outbox& out) {
  uint64_t hash = 0;
  // Nothing is sent until nextHashFrame is confirmed. At most one hash goes out per pass, so a
  // backlog is sent one hash per pass.
  if (!ConfirmedHash(s.rollback, s.nextHashFrame, hash)) return;
  Packet p{};
  p.kind = PacketKind::Hash;
  p.hash = HashPacket{s.nextHashFrame, hash};
  Post(out, p, false);
  s.nextHashFrame += kHashEveryFrames;
}
}  // namespace

void StartOnline(OnlineSession& s, bool isHost, int32_t inputDelay, uint32_t seed,
                 int32_t trackCount, uint64_t rulesHash, int32_t now, bool recordMatches) {
  s = OnlineSession{};
  s.recordMatches = recordMatches;
  s.isHost = isHost;
  // Delay and track count are clamped to the same limits the packet reader accepts.
  s.inputDelay = inputDelay < 0 ? 0 : (inputDelay > kMaxInputDelay ? kMaxInputDelay : inputDelay);
  s.seed = seed;
  s.trackCount = trackCount < 0 ? 0 : (trackCount > kMaxTrackCount ? kMaxTrackCount : trackCount);
  s.rulesHash = rulesHash;
  s.lastHeard = now;
}

void OnConnected(OnlineSession& s, int32_t now, Outbox& out) {
  s.lastHeard = now;
  if (!s.helloSent) SendHello(s, out);
}

// Anything arriving after the session ended is ignored, without being counted.
void ReceivePacket(OnlineSession& s, const uint8_t* data, size_t size, int32_t now, Outbox& out) {
  if (s.phase == OnlinePhase::Ended) return;
  Packet p;
  if (!ReadPacket(data, size, p)) {
    ++s.dropped;
    return;
  }
  s.lastHeard = now;
  switch (p.kind) {
    case PacketKind::Hello: ReceiveHello(s, p.hello, out); return;
    case PacketKind::Goodbye:
      // Any reason other than Desync or Refused reads as the opponent leaving.
      End(s, p.goodbye == GoodbyeReason::Desync    ? OnlineEnd::Desync
             : p.goodbye == GoodbyeReason::Refused ? OnlineEnd::Refused
                                                   : OnlineEnd::OpponentLeft);
      return;
    case PacketKind::Commands:
      if (s.phase == OnlinePhase::Playing) ReceiveCommands(s, p.commands, now);
      else ++s.dropped;
      return;
    case PacketKind::Hash:
      if (s.phase == OnlinePhase::Playing) ReceiveHash(s, p.hash);
      else ++s.dropped;
      return;
  }
}

int32_t FrameAdvantage(const OnlineSession& s) {
  // The other side's word is half a round trip old: it has moved on since, to the nearest frame.
  const int32_t behind = (s.pingMillis + kFrameMillis) / (2 * kFrameMillis);
  // The unsigned difference, cast to signed, comes out negative when this side is behind.
  return static_cast<int32_t>(s.rollback.frame - s.remoteFrame) - behind;
}

bool TickOnline(OnlineSession& s, const PlayerCommand& local, int32_t now, FrameEvents& events,
                Outbox& out) {
  if (s.phase == OnlinePhase::Ended) return false;
  if (s.phase == OnlinePhase::Connecting) {
    // While connecting, silence counts only after this side's Hello has gone out.
    if (s.helloSent && MillisBetween(s.lastHeard, now) > kSilenceMillis) End(s, OnlineEnd::Silent);
    return false;
  }
  if (MillisBetween(s.lastHeard, now) > kSilenceMillis) {
    End(s, OnlineEnd::Silent);
    return false;
  }
  bool advanced = false;
  ++s.passesSinceWait;
  // While ahead by two or more frames, at most one pass in every kPassesBetweenWaits is held back.
  // The counter resets on each hold, so the other side gets time to catch up without this side
  // stalling.
  if (FrameAdvantage(s) >= kAheadFrames && s.passesSinceWait >= kPassesBetweenWaits) {
    s.passesSinceWait = 0;
    ++s.syncWaits;
  } else {
    advanced = AdvanceFrame(s.rollback, local, events);
  }
  // Commands and hashes go out even on a held-back pass, so acks, stamps and hash checks keep
  // flowing.
  SendCommands(s, now, out);
  SendHash(s, out);
  CompareHashes(s, out);
  return advanced;
}

void SayGoodbye(OnlineSession&, GoodbyeReason reason, Outbox& out) {
  Packet p{};
  p.kind = PacketKind::Goodbye;
  p.goodbye = reason;
  Post(out, p, true);
}

void PeerGone(OnlineSession& s) {
  // Losing the peer before the handshake means the host never answered; after it, the opponent
  // left.
  End(s, s.phase == OnlinePhase::Connecting ? OnlineEnd::NoAnswer : OnlineEnd::OpponentLeft);
}

const char* OnlineEndText(OnlineEnd end) {
  switch (end) {
    case OnlineEnd::None: return "";
    case OnlineEnd::OpponentLeft: return "The opponent left.";
    case OnlineEnd::Desync: return "The two games drifted apart (desync): session stopped.";
    case OnlineEnd::Silent: return "Nothing heard from the opponent for 5 s: dropped.";
    case OnlineEnd::VersionDiffers: return "The opponent runs another network version.";
    case OnlineEnd::RulesDiffer: return "The opponent runs a different build of the rules.";
    case OnlineEnd::Refused: return "The opponent refused: a different build.";
    case OnlineEnd::NoAnswer: return "No answer from the host.";
  }
  return "";
}
