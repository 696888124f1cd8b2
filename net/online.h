#pragma once
#include <cstddef>
#include <cstdint>

#include "common/events.h"
#include "input/commands.h"
#include "net/packet.h"
#include "net/rollback.h"

// One side of an online match, between the rollback session and the wire:
// the handshake, the commands sent with their acknowledgements, the round
// trip, the clocks kept together, the hashes compared and the silence timed.
// It reads packets and writes them to an outbox; the transport carries them.

enum class OnlinePhase : int32_t { Connecting, Playing, Ended };

enum class OnlineEnd : int32_t {
  None,
  OpponentLeft,
  Desync,
  Silent,          // nothing heard for kSilenceMillis
  VersionDiffers,  // the other side speaks another protocol
  RulesDiffer,     // the other side runs other rules
  Refused,         // the other side refused the handshake
  NoAnswer,        // the host could not be reached
};

inline constexpr int32_t kSilenceMillis = 5000;
inline constexpr uint32_t kHashEveryFrames = 60;
inline constexpr int32_t kPendingHashes = 8;

// Packets made by one call, for the transport to send.
struct Outbox {
  static constexpr int32_t kCapacity = 4;
  uint8_t bytes[kCapacity][kMaxPacketBytes];
  size_t sizes[kCapacity];
  bool reliable[kCapacity];
  int32_t count;
};

struct OnlineSession {
  RollbackSession rollback;
  OnlinePhase phase;
  OnlineEnd end;
  bool isHost;
  bool helloSent;
  uint32_t seed;       // the host's, once the handshake is done
  int32_t trackCount;  // the host's, once the handshake is done
  int32_t inputDelay;  // this side's wish, then the larger of both sides'
  uint64_t rulesHash;    // RulesHash(): builds that would drift apart refuse each other
  bool recordMatches;    // keep every match as a replay (rollback.finished)
  int32_t lastHeard;     // the clock when the other side was last heard
  uint32_t sequence;     // commands packets sent
  uint32_t highestSequence;
  bool heardCommands;
  uint32_t lostPackets;  // gaps in the other side's sequence
  uint32_t dropped;      // packets read and refused
  uint32_t remoteAck;    // the other side knows this side's commands below this frame
  uint32_t remoteFrame;  // frames the other side said it had simulated
  uint32_t echo;         // the other side's latest stamp, to send back
  int32_t pingMillis;
  uint32_t nextHashFrame;
  HashPacket theirHashes[kPendingHashes];
  int32_t theirHashCount;
  int32_t passesSinceWait;
  uint32_t syncWaits;  // passes held back because this side ran ahead
  uint32_t desyncFrame;
};

void StartOnline(OnlineSession& session, bool isHost, int32_t inputDelay, uint32_t seed,
                 int32_t trackCount, uint64_t rulesHash, int32_t now,
                 bool recordMatches = false);

// The transport has a connection: this side introduces itself.
void OnConnected(OnlineSession& session, int32_t now, Outbox& out);

// One datagram from the other side. Anything unreadable, out of range or out
// of the window is counted and dropped.
void ReceivePacket(OnlineSession& session, const uint8_t* data, size_t size, int32_t now,
                   Outbox& out);

// One pass at clock `now`: may simulate one frame (its events in `events`),
// then sends this side's commands and, once a second, a confirmed hash. True
// when a frame was simulated.
bool TickOnline(OnlineSession& session, const PlayerCommand& local, int32_t now,
                FrameEvents& events, Outbox& out);

// This side leaves (Escape, the window closed): tell the other side.
void SayGoodbye(OnlineSession& session, GoodbyeReason reason, Outbox& out);

// The other side's connection went away under the transport.
void PeerGone(OnlineSession& session);

// Frames this side is ahead of the other by the latest word, allowing for the
// time that word took.
int32_t FrameAdvantage(const OnlineSession& session);

const char* OnlineEndText(OnlineEnd end);
