#pragma once
#include <cstdint>

// This machine's IPv4 addresses, loopback last, for the host's waiting
// screen. Returns how many were written.
inline constexpr int32_t kAddressText = 48;
int32_t LocalAddresses(char (*out)[kAddressText], int32_t capacity);
