/*
 * Runs practice passes. The function keys choose the dummy's behaviour, and the dummy's command
 * replaces Black's. The read-out then sees each step before the practice rules change it.
 * TrainingFrame joins this to the shared input snapshot, the global game state, the audio
 * presenter and drawing. activeMode holds the session between passes, and StartTrainingMode
 * replaces it with a freshly seeded one.
 */
#include "app/training_mode.h"

#include "app/game.h"
#include "app/loop.h"
#include "app/settings.h"
#include "audio/bgm.h"
#include "audio/presenter.h"
#include "input/input.h"
#include "match/step.h"
#include "platform/platform.h"
#include "training/overlay.h"

namespace {
// Seed 0 is used until StartTrainingMode gives a new seed.
TrainingMode activeMode = NewTrainingMode(0);

struct DummyKey {
  int key;
  DummyMode mode;
};

// clang-format off
constexpr DummyKey kDummyKeys[] = {
  {Dik::F2, DummyMode::Stand},
  {Dik::F3, DummyMode::Crouch},
  {Dik::F4, DummyMode::Random},
  {Dik::F5, DummyMode::Record},
  {Dik::F6, DummyMode::Playback},
};
// clang-format on
static_assert(sizeof kDummyKeys / sizeof kDummyKeys[0] == 5);
}  // namespace

TrainingMode NewTrainingMode(uint32_t seed) { return TrainingMode{NewTraining(seed), Readout{}}; }

FrameCommands TrainingCommands(TrainingMode& mode, const InputSnapshot& in, int32_t trackCount) {
  // When several function keys are pressed in one frame, the last one in table order wins, so F6
  // overrides F2.
  for (const DummyKey& k : kDummyKeys)
    if (KeyPressedNow(in, k.key)) SetDummyMode(mode.training, k.mode);
  FrameCommands c = CommandsFromSnapshot(in, activeBindings, trackCount);
  c.black = DummyCommand(mode.training, c.black);
  return c;
}

void TrainingStep(TrainingMode& mode, GameState& state, const FrameCommands& commands,
                  FrameEvents& events) {
  // Both ReadStep and ApplyTrainingRules need the state from before the step as well as after it,
  // so it is copied first.
  const GameState before = state;
  StepGame(state, commands, events);
  ReadStep(mode.readout, before, state, commands, events);
  ApplyTrainingRules(mode.training, before, state);
}

void StartTrainingMode(uint32_t seed) { activeMode = NewTrainingMode(seed); }

bool TrainingFrame() {
  RefreshInputSnapshot(inputSnapshot);
  if (KeyDownNowOrBefore(inputSnapshot, kQuitKey)) return false;
  const FrameCommands commands = TrainingCommands(activeMode, inputSnapshot, bgmList.bgmCount);
  // Read before the step, so the overlay is drawn only when the pass began inside a match, even if
  // the step ends that match.
  const bool matchFrame = game.inMatch == 1;
  FrameEvents events{};
  TrainingStep(activeMode, game, commands, events);
  PresentEvents(events);
  DrawGameFrame(game, matchFrame);
  if (matchFrame) DrawTrainingOverlay(activeMode.training, activeMode.readout);
  FlipScreen();
  return true;
}
