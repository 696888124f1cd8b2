/*
 * Connects an online session to one ENet peer. OpenHostLink or OpenJoinLink opens the link. Each
 * PumpLink then drains up to 256 events, passes connects, datagrams and disconnects into the
 * session, and sends whatever the session queued in its Outbox right after the event that caused
 * it. Reliable packets go on channel 0 and the rest go unsequenced on channel 1. CloseLink waits
 * briefly for the disconnect, then empties the link so it can be opened again.
 */
#include "net/transport.h"

#include <enet/enet.h>

namespace {
constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kFastChannel = 1;
constexpr size_t kChannels = 2;
}  // namespace

bool InitNetwork() {
  // Only success sticks: a failed enet_initialize is tried again on the next call.
  static bool started = false;
  if (!started) started = enet_initialize() == 0;
  return started;
}

bool OpenHostLink(NetLink& link, uint16_t port) {
  link = NetLink{};
  if (!InitNetwork()) return false;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  link.host = enet_host_create(&address, 1, kChannels, 0, 0);
  if (link.host == nullptr) return false;
  ENetAddress bound{};
  // With port 0 the system chooses the port, so reading the socket's address back gives the real
  // one; link.port stays 0 if that read fails.
  if (enet_socket_get_address(link.host->socket, &bound) == 0) link.port = bound.port;
  return true;
}

bool OpenJoinLink(NetLink& link, const char* name, uint16_t port) {
  link = NetLink{};
  if (!InitNetwork() || name == nullptr) return false;
  ENetAddress address{};
  if (enet_address_set_host(&address, name) != 0) return false;
  address.port = port;
  link.host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (link.host == nullptr) return false;
  // This only starts the handshake: link.connected stays false until PumpLink sees the CONNECT
  // event, and until then SendOutbox sends nothing.
  link.peer = enet_host_connect(link.host, &address, kChannels, 0);
  link.port = port;
  return link.peer != nullptr;
}

void PumpLink(NetLink& link, OnlineSession& session, int32_t now) {
  if (link.host == nullptr) return;
  ENetEvent event;
  Outbox out{};
  // A flood cannot hold the pass: a bounded number of events per pump.
  for (int i = 0; i < 256 && enet_host_service(link.host, &event, 0) > 0; ++i) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // One opponent: a second caller is turned away.
        if (link.peer != nullptr && link.peer != event.peer) {
          enet_peer_disconnect_now(event.peer, 0);
          break;
        }
        link.peer = event.peer;
        link.connected = true;
        // Commands are sent every frame and resent until acknowledged: ENet
        // must not thin them out when the round trip wavers.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        OnConnected(session, now, out);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        // Datagrams from a peer that was turned away are dropped unread.
        if (event.peer == link.peer)
          ReceivePacket(session, event.packet->data, event.packet->dataLength, now, out);
        // The caller owns a received packet, so it is destroyed here whoever sent it.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer == link.peer) {
          link.peer = nullptr;
          link.connected = false;
          PeerGone(session);
        }
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
    if (out.count > 0) {
      SendOutbox(link, out);
      out.count = 0;
    }
  }
}

void SendOutbox(NetLink& link, const Outbox& out) {
  if (link.peer == nullptr || !link.connected) return;
  for (int32_t i = 0; i < out.count; ++i) {
    const uint32_t flags = out.reliable[i] ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(out.bytes[i], out.sizes[i], flags);
    if (packet == nullptr) continue;
    // When the send fails the packet still belongs to the caller and must be destroyed here.
    if (enet_peer_send(link.peer, out.reliable[i] ? kReliableChannel : kFastChannel, packet) != 0)
      enet_packet_destroy(packet);
  }
  enet_host_flush(link.host);
}

void CloseLink(NetLink& link) {
  if (link.host == nullptr) return;
  if (link.peer != nullptr) {
    enet_host_flush(link.host);
    // Unlike an immediate disconnect, this lets packets already queued go out first.
    enet_peer_disconnect_later(link.peer, 0);
    ENetEvent event;
    // A moment for the goodbye to leave; the other side's silence timer is the backstop.
    for (int i = 0; i < 10 && enet_host_service(link.host, &event, 10) >= 0; ++i) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
    }
  }
  enet_host_destroy(link.host);
  // Emptied, so a second CloseLink returns at once.
  link = NetLink{};
}
