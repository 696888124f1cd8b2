#pragma once
// Replays on disk: where local matches go, and reading and writing one file.
#include <cstdint>
#include <string>

#include "replay/replay.h"

inline constexpr int kReplaysKept = 100;

// $XDG_DATA_HOME/vornak-quelmir-dumro/replays, else ~/.local/share/...; ""
// when neither variable gives an absolute folder.
std::string ReplayFolder();
// A new file name from the local date and time, made unique in `folder`.
std::string NewReplayPath(const std::string& folder, int64_t unixSeconds);
// Writes the replay into `folder` (made when missing) under a new name and
// removes all but the newest kReplaysKept replays there. False with a reason.
bool SaveReplay(const Replay& replay, const std::string& folder, std::string& error,
                std::string* savedPath = nullptr);
bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error);
// Reads and decodes one file; false with a one-line reason.
bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error);
void PruneReplays(const std::string& folder, int keep);
