#pragma once
// One datagram from the network, read and, when readable, written back and
// handed to a session in play: the rules it must keep whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string>

// The first broken rule, or "" when all hold.
std::string RunPacketCase(const uint8_t* data, size_t size);
