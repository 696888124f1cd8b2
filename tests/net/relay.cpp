/*
 * Sits between a joiner and a host on loopback. The joiner sends to the front socket. Each
 * datagram is dropped, or copied to `held` with a due time. Later pumps send it from the back
 * socket to the host, or from the front socket back to the joiner. All randomness comes from the
 * relay's own generator, so a seed and the same clock values replay the same losses and delays.
 */
#include "tests/net/relay.h"

#include <algorithm>

namespace net_test {
namespace {
// Port 0 lets the system choose a free port, which is read back into `bound`. The socket is
// non-blocking, so an empty queue ends a receive loop rather than waiting.
ENetSocket LoopbackSocket(uint16_t port, uint16_t& bound) {
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (s == ENET_SOCKET_NULL) return s;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
  enet_socket_set_option(s, ENET_SOCKOPT_RCVBUF, 1 << 20);
  if (enet_socket_bind(s, &address) != 0) {
    enet_socket_destroy(s);
    return ENET_SOCKET_NULL;
  }
  ENetAddress got{};
  enet_socket_get_address(s, &got);
  bound = got.port;
  return s;
}

bool Chance(Relay& r, uint32_t perMille) { return r.rng() % 1000U < perMille; }

// Direction 0 is toward the host; each direction keeps its own burst count. A loss that starts a
// burst sets 1 to 5 more drops, for 2 to 6 in a row. Each copy of a duplicate draws its own
// latency. With jitter 10, `rng % 21 - 10` spans -10 to 10. Negative totals are clamped to 0, so a
// datagram is never due before `now`.
void Hold(Relay& r, bool towardHost, const uint8_t* data, size_t size, int32_t now) {
  const int dir = towardHost ? 0 : 1;
  const Impairment& imp = r.impairment;
  if (r.burstLeft[dir] > 0) {
    --r.burstLeft[dir];
    ++r.lost;
    return;
  }
  if (Chance(r, imp.lossPerMille)) {
    ++r.lost;
    if (Chance(r, imp.burstPerMille)) r.burstLeft[dir] = 1 + static_cast<int32_t>(r.rng() % 5U);
    return;
  }
  const int copies = Chance(r, imp.duplicatePerMille) ? 2 : 1;
  if (copies == 2) ++r.duplicated;
  for (int c = 0; c < copies; ++c) {
    int32_t latency = imp.oneWayMillis;
    if (imp.jitterMillis > 0)
      latency += static_cast<int32_t>(r.rng() % static_cast<uint32_t>(2 * imp.jitterMillis + 1)) -
                 imp.jitterMillis;
    if (Chance(r, imp.reorderPerMille)) latency += 5 + static_cast<int32_t>(r.rng() % 26U);
    r.held.push_back(Relay::Datagram{now + std::max(latency, 0), r.order++, towardHost,
                                     std::vector<uint8_t>(data, data + size)});
  }
}

// The joiner's address is only learned from what reaches the front socket. Replies from the host
// have nowhere to go until the joiner has sent something. Each call reads at most 1000 datagrams.
void Drain(Relay& r, ENetSocket socket, bool towardHost, int32_t now) {
  uint8_t buffer[4096];
  for (int i = 0; i < 1000; ++i) {
    ENetBuffer b{};
    b.data = buffer;
    b.dataLength = sizeof buffer;
    ENetAddress from{};
    const int got = enet_socket_receive(socket, &from, &b, 1);
    if (got <= 0) return;
    if (towardHost) {
      r.joiner = from;
      r.joinerKnown = true;
    }
    Hold(r, towardHost, buffer, static_cast<size_t>(got), now);
  }
}
}  // namespace

bool OpenRelay(Relay& r, uint16_t hostPort, const Impairment& impairment, uint32_t seed) {
  uint16_t unused = 0;
  r.front = LoopbackSocket(0, r.frontPort);
  r.back = LoopbackSocket(0, unused);
  enet_address_set_host_ip(&r.host, "127.0.0.1");
  r.host.port = hostPort;
  r.impairment = impairment;
  r.rng.seed(seed);
  return r.front != ENET_SOCKET_NULL && r.back != ENET_SOCKET_NULL;
}

void PumpRelay(Relay& r, int32_t now) {
  Drain(r, r.front, true, now);
  Drain(r, r.back, false, now);
  std::vector<Relay::Datagram> due;
  // Datagrams not yet due stay at the front of `held`. The sort on due time, then on `order`,
  // sends datagrams due together in the order they were held.
  auto split = std::stable_partition(r.held.begin(), r.held.end(),
                                     [now](const Relay::Datagram& d) { return d.due > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(r.held.end()));
  r.held.erase(split, r.held.end());
  std::sort(due.begin(), due.end(), [](const Relay::Datagram& a, const Relay::Datagram& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const Relay::Datagram& d : due) {
    // Datagrams bound for an unknown joiner are dropped without being counted.
    if (!d.towardHost && !r.joinerKnown) continue;
    ENetBuffer b{};
    b.data = const_cast<uint8_t*>(d.bytes.data());
    b.dataLength = d.bytes.size();
    enet_socket_send(d.towardHost ? r.back : r.front, d.towardHost ? &r.host : &r.joiner, &b, 1);
    ++r.forwarded;
  }
}

void CloseRelay(Relay& r) {
  if (r.front != ENET_SOCKET_NULL) enet_socket_destroy(r.front);
  if (r.back != ENET_SOCKET_NULL) enet_socket_destroy(r.back);
  // Setting both sockets to null makes a second close do nothing. It also covers a half-failed
  // OpenRelay.
  r.front = r.back = ENET_SOCKET_NULL;
}
}  // namespace net_test
