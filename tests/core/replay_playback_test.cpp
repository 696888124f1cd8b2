// Playing replays back: the same states and sounds as the match they hold,
// hashes that catch any difference, and seeking that lands on the same state
// as playing straight there.
#include <gtest/gtest.h>

#include <vector>

#include "replay/playback.h"
#include "tests/support/scripted_match.h"

namespace {
// The states and sounds of a scripted match, frame by frame, as it was played.
struct Played {
  Replay replay;
  std::vector<uint64_t> hashes;  // after each frame
  std::vector<bool> matchFrame;  // each frame began in a match: the screen it shows
  std::vector<std::vector<int32_t>> sounds;
};

Played PlayScripted(MatchScript script, uint32_t seed) {
  Played p;
  p.replay = RecordScriptedMatch(script, seed, 77, 4, 0);
  GameState s = TitleState(seed, 77);
  for (uint32_t f = 0; f < ReplayFrameCount(p.replay); ++f) {
    FrameEvents events{};
    p.matchFrame.push_back(s.inMatch == 1);
    StepGame(s, ReplayCommands(p.replay, f), events);
    p.hashes.push_back(HashGameState(s));
    std::vector<int32_t> heard;
    for (int i = 0; i < events.count; ++i)
      heard.push_back(static_cast<int32_t>(events.list[i].kind) * 1000 + events.list[i].value);
    p.sounds.push_back(heard);
  }
  return p;
}

const Played& Brawl() {
  static const Played p = PlayScripted(MatchScript::Brawl, 4242U);
  return p;
}

TEST(ReplayPlayback, EveryScriptedMatchVerifies) {
  const MatchScript scripts[] = {MatchScript::FiveTimeUps, MatchScript::Brawl,
                                 MatchScript::LeftWithR};
  for (MatchScript script : scripts) {
    for (uint32_t seed : {1U, 77U, 4000000000U}) {
      const Replay r = RecordScriptedMatch(script, seed, seed % 1000, 2, 0);
      const VerifyResult v = VerifyReplay(r);
      EXPECT_TRUE(v.matches) << static_cast<int>(script) << " seed " << seed << " frame "
                             << v.badFrame;
      EXPECT_EQ(v.frames, ReplayFrameCount(r));
    }
  }
}

TEST(ReplayPlayback, StepsThroughTheSameStatesAndSounds) {
  const Played& played = Brawl();
  Playback p;
  StartPlayback(p, played.replay);
  for (size_t f = 0; f < played.hashes.size(); ++f) {
    FrameEvents events{};
    ASSERT_TRUE(StepPlayback(p, events));
    ASSERT_EQ(HashGameState(p.state), played.hashes[f]) << "frame " << f + 1;
    std::vector<int32_t> heard;
    for (int i = 0; i < events.count; ++i)
      heard.push_back(static_cast<int32_t>(events.list[i].kind) * 1000 + events.list[i].value);
    ASSERT_EQ(heard, played.sounds[f]) << "frame " << f + 1;
  }
  FrameEvents none{};
  EXPECT_FALSE(StepPlayback(p, none));
  EXPECT_FALSE(p.diverged);
}

// The first frame with a stored hash (every 60th and the last) after which
// the states of two replays' matches differ; 0 when they never do there. A
// difference can heal between them: a press lost in a move already under way.
uint32_t FirstDifference(const Replay& a, const Replay& b) {
  GameState sa = ReplayStartState(a.header), sb = ReplayStartState(b.header);
  const uint32_t frames = ReplayFrameCount(a);
  for (uint32_t f = 1; f <= frames; ++f) {
    FrameEvents ea{}, eb{};
    StepGame(sa, ReplayCommands(a, f - 1), ea);
    StepGame(sb, ReplayCommands(b, f - 1), eb);
    if ((f % 60 == 0 || f == frames) && HashGameState(sa) != HashGameState(sb)) return f;
  }
  return 0;
}

TEST(ReplayPlayback, AnyDifferenceIsCaughtAtTheNextStoredHash) {
  const Replay& good = Brawl().replay;
  const uint32_t frames = ReplayFrameCount(good);
  ASSERT_NE(frames % 60, 0U) << "the final hash must come after the last stored one";
  struct Case {
    const char* label;
    uint32_t from, to;  // frames whose White command bits are flipped
    uint8_t bits;
  };
  // clang-format off
  const Case cases[] = {
      {"the start press dropped",           0,   0,   0x0A},
      {"White punching for a second",       800, 860, 0x02},
      {"White crouching instead",           1450, 1510, 0x01},
      {"White kicking in the deciding round", 3880, 3940, 0x04},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Replay r = good;
    for (uint32_t f = c.from; f <= c.to; ++f) r.commands[2 * f] ^= c.bits;
    const uint32_t differs = FirstDifference(good, r);
    ASSERT_GT(differs, 0U) << "the change must change the match";
    const VerifyResult v = VerifyReplay(r);
    EXPECT_FALSE(v.matches);
    EXPECT_EQ(v.badFrame, differs);
  }
  // A stored hash or the final one damaged.
  Replay r = good;
  r.hashes[2] ^= 1;
  EXPECT_EQ(VerifyReplay(r).badFrame, 180U);
  r = good;
  r.finalHash ^= 1;
  EXPECT_EQ(VerifyReplay(r).badFrame, frames);
  EXPECT_TRUE(VerifyReplay(good).matches);
}

TEST(ReplayPlayback, SeekingLandsOnTheStatePlayedStraightThere) {
  const Played& played = Brawl();
  const uint32_t frames = ReplayFrameCount(played.replay);
  ASSERT_GT(frames, 1300U);
  Playback p;
  StartPlayback(p, played.replay);
  // Forward and back across kept copies, to their edges and past both ends.
  const uint32_t targets[] = {1, 299,  300, 301,         1250, 600,
                              0, 1299, 899, frames + 50, 5,    frames - 1};
  for (uint32_t target : targets) {
    SCOPED_TRACE(target);
    SeekPlayback(p, target);
    const uint32_t landed = target > frames ? frames : target;
    ASSERT_EQ(p.frame, landed);
    const uint64_t expected = landed == 0 ? HashGameState(ReplayStartState(played.replay.header))
                                          : played.hashes[landed - 1];
    EXPECT_EQ(HashGameState(p.state), expected);
    // A paused replay shows the landing frame's own screen.
    EXPECT_EQ(p.lastWasMatch, landed > 0 && played.matchFrame[landed - 1]);
  }
  EXPECT_FALSE(p.diverged);
}

TEST(ReplayPlayback, TheRecorderKeepsAHashEverySixtyFramesAndOnlyWhileRecording) {
  ReplayRecorder rec{};
  GameState s = TitleState(3U, 0);
  const FrameCommands idle{};
  AddFrame(rec, idle, s);
  EXPECT_TRUE(rec.replay.commands.empty());
  BeginReplay(rec, ReplayHeaderFor(s, 0, 0));
  for (uint32_t f = 1; f <= 181; ++f) {
    ++s.frameCounter;
    AddFrame(rec, idle, s);
    if (f == 120) {
      EXPECT_EQ(rec.replay.hashes.back(), HashGameState(s));
    }
  }
  const Replay r = FinishReplay(rec);
  EXPECT_EQ(ReplayFrameCount(r), 181U);
  EXPECT_EQ(r.hashes.size(), 3U);
  EXPECT_EQ(r.finalHash, HashGameState(s));
  EXPECT_FALSE(rec.recording);
}
}  // namespace
