#pragma once
// One reading of a replay file made of fuzz bytes. The first byte chooses
// whether the checksum is made right first (odd) so that the field checks
// behind it are reached too; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

// Returns the first broken rule, or "" when all hold. `accepted`, when given,
// tells whether the file was read as a replay.
std::string RunReplayDecodeCase(const uint8_t* data, size_t size, bool* accepted = nullptr);
