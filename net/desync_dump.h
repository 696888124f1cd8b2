#pragma once
#include <cstddef>

#include "net/online.h"

// Writes what this side knew when the two sides' hashes parted, for
// diagnosis: a text summary and the raw state, in the game's data folder.
// The path written goes to `path`; false when nothing could be written.
bool WriteDesyncDump(const OnlineSession& session, char* path, size_t pathSize);
