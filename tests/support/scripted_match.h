#pragma once
// Whole matches played by scripted players straight through the step, and
// recorded as the game records them: for the stored replays and their tests.
#include <cstdint>

#include "common/game_state.h"
#include "input/commands.h"
#include "match/match.h"
#include "match/step.h"
#include "replay/replay.h"

enum class MatchScript {
  FiveTimeUps,  // a flurry at each round's start, then both wait for the clock
  Brawl,        // both attack and crouch at random until the match is over
  LeftWithR,    // a brawl left with R after 1500 frames
};

struct ScriptedPlayers {
  MatchScript script;
  uint32_t x;  // xorshift state

  uint32_t Next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }

  PlayerCommand Random() {
    const uint32_t r = Next();
    PlayerCommand c{};
    c.punch = (r & 15U) == 0;
    c.kick = (r & 0xF0U) == 0;
    c.crouch = (r & 0x300U) == 0;
    return c;
  }

  FrameCommands Frame(const GameState& s, uint32_t frame, int32_t trackCount) {
    FrameCommands c{};
    c.trackCount = trackCount;
    if (frame == 0) {
      c.white.punch = c.white.start = true;
      return c;
    }
    const bool fighting = s.match.phase == MatchPhase::Combat;
    switch (script) {
      case MatchScript::FiveTimeUps:
        if (fighting && s.match.phaseFrame < 300) c.white = Random();
        break;
      case MatchScript::Brawl:
      case MatchScript::LeftWithR:
        c.white = Random();
        c.black = Random();
        break;
    }
    c.white.back = script == MatchScript::LeftWithR && frame == 1500;
    return c;
  }
};

// The title state the program would be in after `titleFrames` passes, as
// StartUp leaves it and seeded with `seed`.
inline GameState TitleState(uint32_t seed, uint32_t titleFrames) {
  GameState s{};
  ResetMatch(s);
  SeedMt19937(s.random, seed);
  s.frameCounter = titleFrames;
  return s;
}

// Plays one match from the title to its end (back on the title) and returns
// its replay.
inline Replay RecordScriptedMatch(MatchScript script, uint32_t seed, uint32_t titleFrames,
                                  int32_t trackCount, int32_t padCount) {
  GameState s = TitleState(seed, titleFrames);
  ScriptedPlayers players{script, seed | 1U};
  ReplayRecorder recorder{};
  BeginReplay(recorder, ReplayHeaderFor(s, trackCount, padCount));
  for (uint32_t frame = 0; frame == 0 || s.inMatch == 1; ++frame) {
    const FrameCommands c = players.Frame(s, frame, trackCount);
    FrameEvents events{};
    StepGame(s, c, events);
    AddFrame(recorder, c, s);
  }
  return FinishReplay(recorder);
}
