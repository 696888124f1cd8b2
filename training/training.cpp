/*
 * Drives the practice dummy and the practice rules. DummyCommand picks Black's command each frame
 * from the mode, and SetDummyMode clears the counter that mode uses. Random stances draw on the
 * Mt19937 kept in TrainingState. ApplyTrainingRules edits the state after every in-match step: it
 * puts the clock back to full and refills health, both after a quiet spell and whenever one more
 * hit could end the round.
 */
#include "training/training.h"

#include <initializer_list>

#include "fighter/exchange.h"
#include "match/match_state.h"

namespace {
// The heaviest single hit in the attack table: health above it survives any frame.
int32_t HeaviestHit() {
  int32_t most = 0;
  // The largest value across the three damage columns of every row; this runs on each RefillRule
  // call.
  for (const AttackRow& row : AttackTable) {
    for (int32_t damage : {row.damageNormal, row.damageCounter, row.damageFollowUp})
      most = damage > most ? damage : most;
  }
  return most;
}

void Refill(Fighter& f) {
  f.hp = kFullHealth;
  f.hpTrail = kFullHealth;
}

void RefillRule(int32_t& sinceHit, const Fighter& before, Fighter& after) {
  // Counts steps since health last fell: after a hit at step 0, the counter reaches 60 sixty steps
  // later and the fighter is refilled.
  sinceHit = after.hp < before.hp ? 0 : sinceHit + 1;
  if (sinceHit >= kRefillDelayFrames && after.hp < kFullHealth) Refill(after);
  // The timer does not matter here: health at or below the largest single hit is lifted at once,
  // so no one hit can empty it.
  if (after.hp <= HeaviestHit()) Refill(after);
}

PlayerCommand RandomStance(TrainingState& t) {
  if (t.stanceFramesLeft <= 0) {
    t.randomCrouch = RandomIndex(t.random, 2) == 1;
    t.stanceFramesLeft = 20 + RandomIndex(t.random, 61);
  }
  --t.stanceFramesLeft;
  PlayerCommand c{};
  c.crouch = t.randomCrouch;
  return c;
}

PlayerCommand Record(TrainingState& t, const PlayerCommand& secondPlayer) {
  PlayerCommand c = secondPlayer;
  c.start = false;
  c.back = false;
  // Switching to Stand at 600 entries stops further Record calls, so the index never passes the
  // buffer's end.
  t.recording[t.recordLength++] = PackCommand(c);
  // Ten seconds is all it keeps; then the dummy stands by.
  if (t.recordLength >= kRecordFrames) t.dummy = DummyMode::Stand;
  return c;
}

PlayerCommand Playback(TrainingState& t) {
  if (t.recordLength <= 0) return PlayerCommand{};
  // Playback loops, starting over after the last recorded frame.
  if (t.playbackFrame >= t.recordLength) t.playbackFrame = 0;
  return UnpackCommand(t.recording[t.playbackFrame++]);
}
}  // namespace

TrainingState NewTraining(uint32_t seed) {
  TrainingState t{};
  t.dummy = DummyMode::Stand;
  SeedMt19937(t.random, seed);
  return t;
}

void SetDummyMode(TrainingState& t, DummyMode mode) {
  t.dummy = mode;
  if (mode == DummyMode::Record) t.recordLength = 0;
  if (mode == DummyMode::Playback) t.playbackFrame = 0;
  if (mode == DummyMode::Random) t.stanceFramesLeft = 0;
}

PlayerCommand DummyCommand(TrainingState& t, const PlayerCommand& secondPlayer) {
  PlayerCommand c{};
  switch (t.dummy) {
    case DummyMode::Stand: return c;
    case DummyMode::Crouch: c.crouch = true; return c;
    case DummyMode::Random: return RandomStance(t);
    case DummyMode::Record: return Record(t, secondPlayer);
    case DummyMode::Playback: return Playback(t);
  }
  return c;
}

void ApplyTrainingRules(TrainingState& t, const GameState& before, GameState& after) {
  if (after.inMatch != 1) return;
  // The clock is reset on every step, so time never runs out in practice.
  after.match.timeLeft = kRoundFrames;
  RefillRule(t.framesSinceHit[0], before.white, after.white);
  RefillRule(t.framesSinceHit[1], before.black, after.black);
}
