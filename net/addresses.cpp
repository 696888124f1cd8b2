/*
 * Lists this machine's IPv4 interface addresses as text, up to the caller's capacity, with
 * non-loopback addresses before loopback ones.
 */
#include "net/addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstring>

int32_t LocalAddresses(char (*out)[kAddressText], int32_t capacity) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return 0;
  int32_t count = 0;
  // Two rounds: the addresses others can reach first, loopback after.
  for (int round = 0; round < 2; ++round) {
    for (ifaddrs* a = list; a != nullptr && count < capacity; a = a->ifa_next) {
      if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
      sockaddr_in in;
      std::memcpy(&in, a->ifa_addr, sizeof in);
      // In host order, the top byte of the address is the first octet, and 127 there marks the
      // loopback range.
      const bool loopback = (ntohl(in.sin_addr.s_addr) >> 24) == 127U;
      // Round 0 keeps only non-loopback addresses and round 1 only loopback ones.
      if (loopback != (round == 1)) continue;
      if (inet_ntop(AF_INET, &in.sin_addr, out[count], kAddressText) != nullptr) ++count;
    }
  }
  freeifaddrs(list);
  return count;
}
