#pragma once
#include <cstdint>

#include "net/online.h"

struct _ENetHost;
struct _ENetPeer;

// The ENet connection under an online session: one peer, a reliable channel
// for the handshake and goodbyes, an unsequenced one for commands and hashes.
struct NetLink {
  _ENetHost* host;
  _ENetPeer* peer;
  bool connected;
  uint16_t port;  // the port this side listens on (the host's)
};

// Starts ENet once for the program; false when it cannot.
bool InitNetwork();

// Listens on `port` (0: any free port, read back into link.port).
bool OpenHostLink(NetLink& link, uint16_t port);
// Starts connecting to `address` (a name or dotted address) and `port`.
bool OpenJoinLink(NetLink& link, const char* address, uint16_t port);

// Carries what arrived into the session, with the clock `now`.
void PumpLink(NetLink& link, OnlineSession& session, int32_t now);
void SendOutbox(NetLink& link, const Outbox& out);
// Sends what is queued and lets go of the socket.
void CloseLink(NetLink& link);
