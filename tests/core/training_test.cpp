// Practice: the clock and the round held still, health refilled a second
// after the last hit, the dummy's modes and recording, and the read-out's
// damage, combo and frame advantage.
#include <gtest/gtest.h>

#include <vector>

#include "app/training_mode.h"
#include "fighter/attack_timing.h"
#include "input/input_snapshot.h"
#include "rules_fixture.h"

namespace {
using namespace rules_test;

class TrainingTest : public ::testing::Test {
 protected:
  TrainingMode mode = NewTrainingMode(3);
  GameState state = CombatState();

  // One step with White on `white` and the dummy answering `secondPlayer`.
  FrameEvents Step(Controls white, Controls secondPlayer = kIdle) {
    FrameCommands c{};
    c.white = CommandOf(white);
    c.black = DummyCommand(mode.training, CommandOf(secondPlayer));
    FrameEvents events{};
    TrainingStep(mode, state, c, events);
    return events;
  }
  void Idle(int32_t frames) {
    for (int32_t f = 0; f < frames; ++f) Step(kIdle);
  }
};

TEST_F(TrainingTest, HealthRefillsOneSecondAfterTheLastHit) {
  SetDummyMode(mode.training, DummyMode::Crouch);
  Idle(10);
  Step(kPunch);
  Idle(TimingOf(AttackIndex::Blow).activeFrame);
  ASSERT_EQ(state.black.hp, kFullHealth - 360);  // a blow on a crouching fighter
  // A second hit before the refill starts the second over.
  Idle(30);
  Step(kPunch);
  Idle(TimingOf(AttackIndex::Blow).activeFrame);
  ASSERT_EQ(state.black.hp, kFullHealth - 720);
  Idle(kRefillDelayFrames - 1);
  EXPECT_EQ(state.black.hp, kFullHealth - 720);
  Idle(1);
  EXPECT_EQ(state.black.hp, kFullHealth);
  EXPECT_EQ(state.black.hpTrail, kFullHealth);
  EXPECT_EQ(state.white.hp, kFullHealth);
}

TEST_F(TrainingTest, TheClockStandsStillAndNoRoundEnds) {
  // Kicks on a crouching dummy as fast as they come, for longer than a round.
  SetDummyMode(mode.training, DummyMode::Crouch);
  int32_t hits = 0;
  for (int32_t f = 0; f < kRoundFrames + 600; ++f) {
    Step(f % 2 == 0 ? kKick : kIdle);
    if (state.black.action == FighterAction::ChuudanChuuYarare && state.black.actionFrame == 0) ++hits;
    ASSERT_EQ(state.match.timeLeft, kRoundFrames) << f;
    ASSERT_EQ(state.match.phase, MatchPhase::Combat) << f;
    ASSERT_GT(state.black.hp, 0) << f;
  }
  EXPECT_GT(hits, 40);
  EXPECT_EQ(state.match.round, 1);
  EXPECT_EQ(state.match.whiteWins + state.match.blackWins, 0);
}

struct DummyKeyCase {
  int key;
  DummyMode mode;
};

TEST_F(TrainingTest, FunctionKeysSetTheDummy) {
  const DummyKeyCase cases[] = {{Dik::F3, DummyMode::Crouch},   {Dik::F2, DummyMode::Stand},
                                {Dik::F4, DummyMode::Random},   {Dik::F5, DummyMode::Record},
                                {Dik::F6, DummyMode::Playback}, {Dik::F2, DummyMode::Stand}};
  for (const DummyKeyCase& c : cases) {
    InputSnapshot in{};
    in.keys[c.key] = 1;
    TrainingCommands(mode, in, 0);
    EXPECT_EQ(mode.training.dummy, c.mode) << c.key;
    // Held, the key does not set the mode again.
    mode.training.dummy = DummyMode::Crouch;
    in.keysPrev[c.key] = 1;
    TrainingCommands(mode, in, 0);
    EXPECT_EQ(mode.training.dummy, DummyMode::Crouch) << c.key;
  }
}

TEST_F(TrainingTest, StandAndCrouchHoldTheirPosture) {
  for (const auto& [dummy, posture] : {std::pair{DummyMode::Crouch, Posture::Crouching},
                                       {DummyMode::Stand, Posture::Standing}}) {
    SetDummyMode(mode.training, dummy);
    for (int32_t f = 0; f < 60; ++f) {
      // Black's controls are ignored but while recording.
      Step(kIdle, f % 2 == 0 ? kPunch : kCrouch);
      if (f >= 10) {
        ASSERT_EQ(state.black.posture, posture) << f;
      }
    }
  }
}

TEST_F(TrainingTest, RandomDummyChangesStanceAndHoldsEachAWhile) {
  SetDummyMode(mode.training, DummyMode::Random);
  int32_t changes = 0;
  int32_t held = 0;
  int32_t shortest = 1 << 30;
  bool crouching = false;
  for (int32_t f = 0; f < 3000; ++f) {
    Step(kIdle);
    const bool now = state.black.posture == Posture::Crouching;
    if (now != crouching && f > 0) {
      ++changes;
      shortest = held < shortest ? held : shortest;
      held = 0;
    }
    crouching = now;
    ++held;
  }
  EXPECT_GE(changes, 20);
  EXPECT_LE(changes, 150);
  EXPECT_GE(shortest, 20);
}

TEST_F(TrainingTest, RecordingPlaysBackInALoop) {
  // Black's controls: crouch for 30 frames, a low punch, stand, a kick.
  std::vector<Controls> script(90, kIdle);
  for (int32_t f = 0; f < 40; ++f) script[static_cast<size_t>(f)] = kCrouch;
  script[30] = Controls{true, true, false};
  script[70] = kKick;
  SetDummyMode(mode.training, DummyMode::Record);
  std::vector<uint8_t> recorded;
  for (const Controls& c : script) {
    Step(kIdle, c);
    recorded.push_back(PackCommand(CommandOf(c)));
  }
  EXPECT_EQ(state.black.action, FighterAction::Assult);
  SetDummyMode(mode.training, DummyMode::Playback);
  for (int32_t loop = 0; loop < 3; ++loop) {
    for (size_t f = 0; f < recorded.size(); ++f) {
      const PlayerCommand played = DummyCommand(mode.training, CommandOf(kKick));
      ASSERT_EQ(PackCommand(played), recorded[f]) << "loop " << loop << " frame " << f;
    }
  }
}

TEST_F(TrainingTest, RecordingStopsAfterTenSecondsAndAnEmptyOneIsIdle) {
  SetDummyMode(mode.training, DummyMode::Record);
  for (int32_t f = 0; f < kRecordFrames + 50; ++f) Step(kIdle, kCrouch);
  EXPECT_EQ(mode.training.recordLength, kRecordFrames);
  EXPECT_EQ(mode.training.dummy, DummyMode::Stand);
  SetDummyMode(mode.training, DummyMode::Record);
  SetDummyMode(mode.training, DummyMode::Playback);
  for (int32_t f = 0; f < 5; ++f)
    EXPECT_EQ(PackCommand(DummyCommand(mode.training, CommandOf(kKick))), 0);
}

// White's attack meets Black guarding, standing or crouching the wrong way,
// winding up a sweep, or already reeling.
enum class Meets { Guard, Normal, Counter, FollowUp };

struct AdvantageRow {
  AttackIndex attack;
  Meets meets;
  int32_t damage;
  int32_t advantage;  // White's: Black's guard or reel minus White's remaining recovery
};

// Recovery after the blow (end - active): Blow 26, Assult 48, LowKick 38,
// Sweep 66. Guard / normal / counter reels: Blow 23/29/32, Assult 51/57/60,
// LowKick 26/41/44, Sweep 45/72/78; a follow-up reels as a normal hit.
// clang-format off
constexpr AdvantageRow kAdvantages[] = {
  //  attack                 meets              damage  advantage
  {AttackIndex::Blow,    Meets::Guard,      0,    -3},
  {AttackIndex::Blow,    Meets::Normal,   360,     3},
  {AttackIndex::Blow,    Meets::Counter,  540,     6},
  {AttackIndex::Blow,    Meets::FollowUp, 180,     3},
  {AttackIndex::Assult,  Meets::Guard,      0,     3},
  {AttackIndex::Assult,  Meets::Normal,   600,     9},
  {AttackIndex::Assult,  Meets::Counter,  900,    12},
  {AttackIndex::Assult,  Meets::FollowUp, 300,     9},
  {AttackIndex::LowKick, Meets::Guard,      0,   -12},
  {AttackIndex::LowKick, Meets::Normal,   180,     3},
  {AttackIndex::LowKick, Meets::Counter,  300,     6},
  {AttackIndex::LowKick, Meets::FollowUp, 100,     3},
  {AttackIndex::Sweep,   Meets::Guard,      0,   -21},
  {AttackIndex::Sweep,   Meets::Normal,   400,     6},
  {AttackIndex::Sweep,   Meets::Counter,  600,    12},
  {AttackIndex::Sweep,   Meets::FollowUp, 200,     6},
};
// clang-format on
static_assert(sizeof kAdvantages / sizeof kAdvantages[0] == 4 * kAttackCount);

Controls PressFor(AttackIndex attack) {
  const bool low = attack == AttackIndex::LowKick || attack == AttackIndex::Sweep;
  const bool kick = attack == AttackIndex::Assult || attack == AttackIndex::Sweep;
  return Controls{low, !kick, kick};
}

TEST_F(TrainingTest, FrameAdvantageOfEveryAttackOnEveryOutcome) {
  for (const AdvantageRow& row : kAdvantages) {
    mode = NewTrainingMode(3);
    state = CombatState();
    const bool low = row.attack == AttackIndex::LowKick || row.attack == AttackIndex::Sweep;
    // The dummy guards what is low by crouching, what is mid by standing.
    const bool guardCrouch = low == (row.meets == Meets::Guard);
    SetDummyMode(mode.training, guardCrouch ? DummyMode::Crouch : DummyMode::Stand);
    Idle(10);
    if (row.meets == Meets::FollowUp)
      state.black = InAction(2, FighterAction::ChuudanJakuYarare, 0, Posture::Stunned, 200);
    const Controls hold{low, false, false};
    const int32_t active = TimingOf(row.attack).activeFrame;
    for (int32_t f = 0; f < 200 && (f <= active || mode.readout.timing); ++f) {
      // Black starts a sweep of its own just late enough to be caught in it.
      const bool windUp = row.meets == Meets::Counter && f == (active > 10 ? active - 10 : 0);
      SetDummyMode(mode.training, windUp ? DummyMode::Record : mode.training.dummy);
      const Controls black = windUp ? Controls{true, false, true} : kIdle;
      Step(f == 0 ? PressFor(row.attack) : hold, black);
      if (windUp) SetDummyMode(mode.training, DummyMode::Crouch);
    }
    const char* name[] = {"guard", "normal", "counter", "follow-up"};
    const auto label = ::testing::Message() << "attack " << static_cast<int>(row.attack) << " "
                                            << name[static_cast<int>(row.meets)];
    EXPECT_FALSE(mode.readout.timing) << label;
    EXPECT_EQ(mode.readout.advantagePlayer, 1) << label;
    EXPECT_EQ(mode.readout.advantage, row.advantage) << label;
    EXPECT_EQ(mode.readout.lastDamage, row.damage) << label;
  }
}

TEST_F(TrainingTest, AFollowUpCountsOnTheCombo) {
  // A kick counter-hits a sweep's wind-up; a punch pressed as the kick ends
  // comes out while Black still reels.
  SetDummyMode(mode.training, DummyMode::Record);
  Step(kIdle, Controls{true, false, true});
  SetDummyMode(mode.training, DummyMode::Crouch);
  Step(kKick);
  const int32_t kickEnd = TimingOf(AttackIndex::Assult).endFrame;
  for (int32_t f = 1; f < kickEnd + 20; ++f) Step(f == kickEnd - 2 ? kPunch : kIdle);
  EXPECT_EQ(mode.readout.comboHits, 2);
  EXPECT_EQ(mode.readout.lastDamage, 180);
  // Once Black is free again, the next hit starts a new combo.
  Idle(40);
  Step(kPunch);
  Idle(15);
  EXPECT_EQ(mode.readout.comboHits, 1);
  EXPECT_EQ(mode.readout.lastDamage, 360);
}

TEST_F(TrainingTest, TheReadoutKeepsTheLastSecondOfInputs) {
  SetDummyMode(mode.training, DummyMode::Crouch);
  for (int32_t f = 0; f < 100; ++f) Step(f == 50 ? kPunch : (f >= 95 ? kCrouch : kIdle), kIdle);
  const Readout& r = mode.readout;
  ASSERT_EQ(r.inputCount, 100U);
  auto at = [&](uint32_t age) { return r.inputs[0][(r.inputCount - 1U - age) % kInputHistoryFrames]; };
  EXPECT_EQ(at(0), PackCommand(CommandOf(kCrouch)));
  EXPECT_EQ(at(49), PackCommand(CommandOf(kPunch)));
  EXPECT_EQ(at(48), 0);
  EXPECT_EQ(r.inputs[1][(r.inputCount - 1U) % kInputHistoryFrames], PackCommand(CommandOf(kCrouch)))
      << "the crouching dummy's own commands";
}
}  // namespace
