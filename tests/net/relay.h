#pragma once
// A user-space stand-in for a bad network between two ENet hosts on
// 127.0.0.1: datagrams from the joiner to the relay's front port go on to the
// host, and back, each held for a latency with jitter, or lost (alone or in
// bursts), duplicated or overtaken. Deterministic from its seed and the clock
// it is given.
#include <enet/enet.h>

#include <cstdint>
#include <random>
#include <vector>

namespace net_test {

struct Impairment {
  int32_t oneWayMillis;
  int32_t jitterMillis;       // each datagram's latency varies by up to this either way
  uint32_t lossPerMille;
  uint32_t burstPerMille;     // of the losses, those that start a burst of 2 to 6
  uint32_t duplicatePerMille;
  uint32_t reorderPerMille;   // held back 5 to 30 ms more, so later ones overtake it
};

struct Relay {
  ENetSocket front = ENET_SOCKET_NULL;  // the joiner's side
  ENetSocket back = ENET_SOCKET_NULL;   // the host's side
  ENetAddress host{};
  ENetAddress joiner{};
  bool joinerKnown = false;
  uint16_t frontPort = 0;
  Impairment impairment{};
  std::mt19937 rng;
  int32_t burstLeft[2] = {0, 0};
  struct Datagram {
    int32_t due;
    uint64_t order;
    bool towardHost;
    std::vector<uint8_t> bytes;
  };
  std::vector<Datagram> held;
  uint64_t order = 0;
  uint32_t forwarded = 0, lost = 0, duplicated = 0;
};

bool OpenRelay(Relay& relay, uint16_t hostPort, const Impairment& impairment, uint32_t seed);
// Takes in what arrived and sends on what is due at `now`.
void PumpRelay(Relay& relay, int32_t now);
void CloseRelay(Relay& relay);
}  // namespace net_test
