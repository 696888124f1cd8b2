#include "match/step.h"

#include "common/random.h"
#include "match/callouts.h"
#include "match/match.h"

namespace {
void StartMatch(GameState& s, const FrameCommands& c, FrameEvents& e) {
  s.inMatch = 1;
  // The stage is the first draw, the music the second, and only when there is music.
  ResetMatch(s);
  if (c.trackCount >= 1) Emit(e, EventKind::MusicStart, RandomIndex(s.random, c.trackCount));
}

void MatchStep(GameState& s, const FrameCommands& c, FrameEvents& e) {
  // Back to the title after this frame, which is still a match frame.
  if (BackPressed(c)) LeaveMatch(s, e);
  UpdateMatch(s, c, e);
  EmitCallOuts(s, e);
}
}  // namespace

bool StartPressed(const FrameCommands& c) { return c.white.start || c.black.start; }
bool BackPressed(const FrameCommands& c) { return c.white.back || c.black.back; }

void StepGame(GameState& s, const FrameCommands& c, FrameEvents& e) {
  if (s.inMatch == 1)
    MatchStep(s, c, e);
  else if (StartPressed(c))
    StartMatch(s, c, e);
  ++s.frameCounter;
}
