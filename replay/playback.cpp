#include "replay/playback.h"

#include "match/step.h"

void StartPlayback(Playback& p, const Replay& replay) {
  p = Playback{};
  p.replay = &replay;
  p.state = ReplayStartState(replay.header);
  p.keyframes.push_back(p.state);
}

bool PlaybackDone(const Playback& p) { return p.frame >= ReplayFrameCount(*p.replay); }

bool StepPlayback(Playback& p, FrameEvents& events) {
  if (PlaybackDone(p)) return false;
  const Replay& r = *p.replay;
  p.lastWasMatch = p.state.inMatch == 1;
  StepGame(p.state, ReplayCommands(r, p.frame), events);
  ++p.frame;
  if (p.frame % kKeyframeInterval == 0 && p.frame / kKeyframeInterval == p.keyframes.size())
    p.keyframes.push_back(p.state);
  const bool checkpoint = p.frame % kReplayHashInterval == 0;
  const bool last = PlaybackDone(p);
  if ((checkpoint || last) && !p.diverged) {
    const uint64_t hash = HashGameState(p.state);
    const bool bad = (checkpoint && hash != r.hashes[p.frame / kReplayHashInterval - 1]) ||
                     (last && hash != r.finalHash);
    if (bad) {
      p.diverged = true;
      p.badFrame = p.frame;
    }
  }
  return true;
}

void SeekPlayback(Playback& p, uint32_t target) {
  const uint32_t frames = ReplayFrameCount(*p.replay);
  if (target > frames) target = frames;
  if (target < p.frame) {
    // Kept copies exist for every interval up to the furthest frame reached.
    // Going back from the copy before the frame to show steps that frame
    // again, so its screen (title or match) is known; frame 0 is the title.
    const uint32_t k = target == 0 ? 0 : (target - 1U) / kKeyframeInterval;
    p.state = p.keyframes[k];
    p.frame = k * kKeyframeInterval;
    p.lastWasMatch = false;
  }
  while (p.frame < target) {
    FrameEvents silent{};
    StepPlayback(p, silent);
  }
}

VerifyResult VerifyReplay(const Replay& replay) {
  Playback p;
  StartPlayback(p, replay);
  // Hashes only where stored: the step alone runs between them.
  while (!PlaybackDone(p) && !p.diverged) {
    FrameEvents events{};
    StepPlayback(p, events);
  }
  return VerifyResult{p.frame, !p.diverged, p.badFrame};
}
