#pragma once
#include <cstdint>
#include <vector>

#include "common/events.h"
#include "common/game_state.h"
#include "input/commands.h"
#include "replay/replay.h"

inline constexpr int32_t kMaxInputDelay = 8;
// The furthest this side simulates past the other side's last known command.
inline constexpr int32_t kMaxPrediction = 8;
// Powers of two, so frame numbers index them with a mask.
inline constexpr uint32_t kSavedStates = 16;
inline constexpr uint32_t kCommandWindow = 64;
inline constexpr uint32_t kHashWindow = 256;
static_assert(kSavedStates > kMaxPrediction + 1);
static_assert(kCommandWindow >= 2 * kSavedStates + 2 * kMaxInputDelay);

enum class Side : int32_t { White, Black };

// One side of a two-machine match, without the network: both players' packed
// commands per frame, the saved states to go back to and the hashes of the
// frames both sides know for sure. Frame numbers count from the session's
// start.
struct RollbackSession {
  GameState state;                     // after `frame` frames
  GameState saved[kSavedStates];       // [f % n]: the state before frame f
  uint8_t local[kCommandWindow];       // this side's command for frame f
  uint8_t remote[kCommandWindow];      // the other side's, below remoteNext
  uint8_t used[kCommandWindow];        // what frame f was last simulated with for the other side
  uint64_t confirmedHash[kHashWindow];  // the state after frame f, below confirmedNext
  Side localSide;
  int32_t inputDelay;
  int32_t trackCount;
  uint32_t frame;          // frames simulated
  uint32_t localNext;      // this side's commands known below this frame
  uint32_t remoteNext;     // the other side's commands known below this frame
  uint32_t confirmedNext;  // confirmed hashes recorded below this frame
  uint32_t rollbackFrom;   // the first frame simulated on a wrong guess
  bool rollbackPending;
  int32_t lastRollback;     // frames re-simulated by the latest rollback
  int32_t largestRollback;
  uint32_t rollbacks;       // rollbacks done
  uint32_t stalls;          // passes that waited for the other side
  // Matches are recorded from confirmed frames only, so both sides keep the
  // same replay whatever each one guessed along the way.
  bool recordMatches;
  ReplayRecorder recorder;        // the match under way
  std::vector<Replay> finished;  // matches ended, for the caller to save
};

// The state both sides start from: the title after start-up, its generator
// seeded with the host's seed.
GameState OnlineStartState(uint32_t seed);

void StartSession(RollbackSession& session, const GameState& start, Side localSide,
                  int32_t inputDelay, int32_t trackCount, bool recordMatches = false);

// One pass: corrects any frames simulated on a wrong guess, then simulates the
// next frame with this side's command entered `inputDelay` frames ahead. Only
// the new frame's events come out. False when the other side is too far
// behind to guess further: nothing moved and the command was not taken.
bool AdvanceFrame(RollbackSession& session, const PlayerCommand& localCommand,
                  FrameEvents& events);

// The other side's command for frame `f`, in order. 1 taken, 0 already known
// (a duplicate), -1 dropped (a gap, too far ahead, or bits outside the
// command's).
int32_t AddRemoteCommand(RollbackSession& session, uint32_t f, uint8_t bits);

// Goes back to the state before frame `from` and simulates again up to the
// present, without events. `from` must lie within the saved states.
void Resimulate(RollbackSession& session, uint32_t from);

// The hash of the state after confirmed frame `f`, while it is remembered.
bool ConfirmedHash(const RollbackSession& session, uint32_t f, uint64_t& hash);

// The commands frame `f` is (or would be) simulated with.
FrameCommands CommandsForFrame(const RollbackSession& session, uint32_t f);
