/*
 * Tests the match HUD by drawing frames over the fake platform and comparing its call log, kept as
 * formatted strings, against expected calls. Each HudTest starts from a Combat state at full
 * health, a reset fake and fixed font handles. Draw also checks that drawing leaves the state's
 * hash unchanged and plays no sound. Sizing helpers such as HealthBarWidth, ClockSeconds and
 * TimeUpPercent are checked directly. EmitCallOuts is checked separately, since call-outs come
 * from the state's phase and phaseFrame and not from drawing.
 */
#include "match/hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fonts.h"
#include "common/game_state.h"
#include "fighter/sprites.h"
#include "match/callouts.h"
#include "match/stage.h"
#include "platform/fake/fake_kit.h"
#include "tests/core/rules_fixture.h"

namespace {
// Distinct arbitrary handles, so each logged text shows which font drew it; SetUp installs them as
// fontMedium and fontLarge.
constexpr KitHandle kMedium = 20;
constexpr KitHandle kLarge = 40;
using E = SoundEffect;

// Rebuilds the exact string the fake logs for DrawTextWithFont: the colour as six hex digits, then
// the trailing values every text call here carries.
std::string Text(int x, int y, const std::string& text, Colour colour, KitHandle font) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "DrawTextWithFont(%d,%d,%s,0x%06X,%d,0x000000,0)", x, y,
                text.c_str(), colour, font);
  return buffer;
}

// A match frame in Combat at full health, drawn over the recording platform
// with known font handles and no pictures loaded.
class HudTest : public ::testing::Test {
 protected:
  // Tests that loop over cases reassign this with CombatState, so each case starts fresh and
  // nothing set by the case before carries over, such as phaseFrame.
  GameState state = rules_test::CombatState();

  void SetUp() override {
    // The fake is reset first and the sprite and stage tables emptied, so no pictures are drawn
    // unless a test loads them, as HudOrder does.
    ResetFake();
    fighterSprites = FighterSprites{};
    stageLayers = StageLayers{};
    fontMedium = kMedium;
    fontLarge = kLarge;
  }
  void TearDown() override {
    // Fonts go back to kNoHandle and loaded pictures are freed, so no handle leaks into the next
    // test.
    fontMedium = fontLarge = kNoHandle;
    FreeFighterSprites();
    FreeStageLayers();
  }

  // Draws the frame. Drawing reads the state: it must leave it as it was and
  // make no sound.
  void Draw() {
    const uint64_t before = HashGameState(state);
    // Only this frame's calls stay in the log; earlier draws in a looping test would otherwise
    // shift every index.
    Fake().log.clear();
    DrawMatch(state);
    EXPECT_EQ(HashGameState(state), before);
    EXPECT_TRUE(FakeCalls("PlaySoundHandle").empty());
  }

  // The texts DrawMatch draws after the clock and the win counters.
  std::vector<std::string> AnnouncementTexts() {
    Draw();
    std::vector<std::string> texts = FakeCalls("DrawTextWithFont");
    // Drops the clock (text 0) and the two win counters (texts 1 and 2), so at least three texts
    // must have been drawn.
    texts.erase(texts.begin(), texts.begin() + 3);
    return texts;
  }

  // The call-outs the frame's state asks for.
  std::vector<E> CallOuts() const {
    // A fresh FrameEvents, so only this state's requests are returned; EffectsOf reduces them to
    // the list of sound effects.
    FrameEvents events{};
    EmitCallOuts(state, events);
    return rules_test::EffectsOf(events);
  }
};
// These subclasses add nothing; they only group the tests by name.
class HudHealthBar : public HudTest {};
class HudClock : public HudTest {};
class HudWins : public HudTest {};
class HudKnockOut : public HudTest {};
class HudTimeUp : public HudTest {};
class HudDoubleKnockOut : public HudTest {};
class HudMatchOver : public HudTest {};
class HudRoundIntro : public HudTest {};
class HudCallOuts : public HudTest {};
class HudOrder : public HudTest {};
}  // namespace

TEST_F(HudHealthBar, WidthIsTruncatedDoubleScaleOfHealth) {
  // The table fits hp × 250 / 1800 rounded down: 7 gives 1750/1800, so 0, and 8 gives 2000/1800,
  // so 1. Values below 0 clamp to 0 and values above full clamp to 250.
  const int32_t cases[][2] = {{0, 0},      {7, 0},      {8, 1},   {900, 125},
                              {1799, 249}, {1800, 250}, {-40, 0}, {5000, 250}};
  for (const auto& c : cases) EXPECT_EQ(HealthBarWidth(c[0]), c[1]) << c[0];
}

// White's bar spans x 10–260 and loses width on the left: 200 px of health starts at 60. Black's
// spans 380–630 and loses width on the right: 1 px ends at 381. Each bar draws its black frame,
// then the red trail, then green health.
TEST_F(HudHealthBar, BarsShrinkFromTheirOuterEndsWithRedTrailUnderGreen) {
  state.white.hp = 1440;       // 200 px
  state.white.hpTrail = 1800;  // 250 px
  state.black.hp = 8;          // 1 px
  state.black.hpTrail = 360;   // 50 px
  Draw();
  const std::vector<std::string> expected = {
      "FillBox(8,8,262,47,0x000000,1)",    "FillBox(10,10,260,45,0xFF8080,1)",
      "FillBox(60,10,260,45,0x80FF80,1)",  "FillBox(378,8,632,47,0x000000,1)",
      "FillBox(380,10,430,45,0xFF8080,1)", "FillBox(380,10,381,45,0x80FF80,1)",
  };
  EXPECT_EQ(FakeCalls("FillBox"), expected);
}

TEST_F(HudClock, SecondsPositionAndColourFollowTheFramesLeft) {
  struct Case {
    int32_t timeLeft;
    int32_t seconds;
    int x;
    Colour colour;
  };
  // clang-format off
  const Case cases[] = {
    { 2400, 40, 277, kWhite },
    { 601,  11, 277, kWhite },
    { 600,  10, 277, kRed },
    { 540,  9,  300, kRed },
    { 1,    1,  300, kRed },
    { 0,    0,  300, kRed },
  };
  // clang-format on
  for (const Case& c : cases) {
    state = rules_test::CombatState();
    state.match.timeLeft = c.timeLeft;
    EXPECT_EQ(ClockSeconds(c.timeLeft), c.seconds);
    Draw();
    EXPECT_EQ(FakeCalls("DrawTextWithFont").at(0),
              Text(c.x, 10, std::to_string(c.seconds), c.colour, kLarge));
  }
}

// Four wins draw in red and three in white; the counters are texts 1 and 2, at x 230 and 390.
TEST_F(HudWins, CounterTurnsRedOneWinFromTheMatch) {
  state.match.whiteWins = 4;
  state.match.blackWins = 3;
  Draw();
  const std::vector<std::string> texts = FakeCalls("DrawTextWithFont");
  EXPECT_EQ(texts.at(1), Text(230, 50, "4", kRed, kMedium));
  EXPECT_EQ(texts.at(2), Text(390, 50, "3", kWhite, kMedium));
}

TEST_F(HudKnockOut, TextAndCallOutDependOnWhatTheWinnerKept) {
  struct Case {
    int32_t winnerHp;
    const char* text;
    int x;
    Colour colour;
    E call;
  };
  // 181 still shows K.O. while 180 shows GREAT, and only a winner at full health gets PERFECT.
  // Each case is run with either fighter as winner.
  const Case cases[] = {
      {1800, "PERFECT", 180, kYellow, E::perfect},
      {181, "K.O.", 260, kWhite, E::KO},
      {180, "GREAT", 210, kLightGreen, E::great},
  };
  for (const Case& c : cases)
    for (bool whiteWon : {true, false}) {
      state = rules_test::CombatState();
      state.match.phase = MatchPhase::KnockOut;
      state.white.hp = whiteWon ? c.winnerHp : 0;
      state.black.hp = whiteWon ? 0 : c.winnerHp;
      EXPECT_EQ(AnnouncementTexts(),
                std::vector<std::string>{Text(c.x, 200, c.text, c.colour, kLarge)});
      EXPECT_EQ(CallOuts(), std::vector<E>{c.call});
      // On any later frame the text stays but no call-out is asked for.
      state.match.phaseFrame = 1;
      EXPECT_EQ(AnnouncementTexts().size(), 1U);
      EXPECT_TRUE(CallOuts().empty());
    }
}

TEST_F(HudTimeUp, PercentIsTruncatedDoubleAndLargerHealthIsRed) {
  // Exact arithmetic would give 29, 57 and 58 for the first three rows; the test pins 28, 56 and
  // 57, as truncating a floating-point quotient does. 17 gives 0 and 18 gives 1.
  const int32_t cases[][2] = {{522, 28}, {1026, 56}, {1044, 57}, {1800, 100},
                              {0, 0},    {17, 0},    {18, 1}};
  for (const auto& c : cases) EXPECT_EQ(TimeUpPercent(c[0]), c[1]) << c[0];

  state = rules_test::CombatState();
  state.match.phase = MatchPhase::TimeUp;
  state.white.hp = 522;
  state.black.hp = 1044;
  const std::vector<std::string> expected = {
      Text(180, 200, "TIME UP", kLightGreen, kLarge),
      Text(150, 100, " 28 %", kWhite, kMedium),
      Text(390, 100, " 57 %", kRed, kMedium),
  };
  EXPECT_EQ(AnnouncementTexts(), expected);
  EXPECT_EQ(CallOuts(), std::vector<E>{E::timeup});

  // With equal health neither side is smaller, so both turn red. phaseFrame 5 is past the call-out
  // frame.
  state.white.hp = state.black.hp = 900;  // equal health: both red
  state.match.phaseFrame = 5;
  const std::vector<std::string> equal = AnnouncementTexts();
  EXPECT_EQ(equal.at(1), Text(150, 100, " 50 %", kRed, kMedium));
  EXPECT_EQ(equal.at(2), Text(390, 100, " 50 %", kRed, kMedium));
  EXPECT_TRUE(CallOuts().empty());
}

TEST_F(HudDoubleKnockOut, ShowsItsTextEveryFrameAndCallsOnTheFirst) {
  state.match.phase = MatchPhase::DoubleKnockOut;
  state.white.hp = state.black.hp = 0;
  for (int32_t frame : {0, 1, 90}) {
    state.match.phaseFrame = frame;
    EXPECT_EQ(AnnouncementTexts(),
              std::vector<std::string>{Text(100, 200, "DOUBLE K.O.", kLightGreen, kLarge)})
        << frame;
    // The call-out comes only on frame 0, while the text shows on every frame tried.
    EXPECT_EQ(CallOuts(), frame == 0 ? std::vector<E>{E::doubleKO} : std::vector<E>{}) << frame;
  }
}

TEST_F(HudMatchOver, ShowsTheResultAndPlaysNothing) {
  struct Case {
    int32_t white, black;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {5, 5, {Text(240, 200, "DRAW", kLightGreen, kLarge)}},
      {5, 4, {Text(145, 200, "WHITE WIN", kWhite, kLarge)}},
      {3, 5, {Text(145, 200, "BLACK WIN", kDarkGrey, kLarge)}},
      {4, 4, {}},
  };
  for (const Case& c : cases) {
    state = rules_test::CombatState();
    state.match.phase = MatchPhase::MatchOver;
    state.match.whiteWins = c.white;
    state.match.blackWins = c.black;
    EXPECT_EQ(AnnouncementTexts(), c.texts) << c.white << "-" << c.black;
    EXPECT_TRUE(CallOuts().empty());
  }
}

TEST_F(HudRoundIntro, AnnouncementsByFrame) {
  struct Case {
    int32_t frame;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {-1, {}},
      {0, {Text(170, 200, "ROUND 3", kWhite, kLarge)}},
      {59, {Text(170, 200, "ROUND 3", kWhite, kLarge)}},
      {60, {}},
      {89, {}},
      {90, {Text(210, 200, "READY", kWhite, kLarge)}},
      {129, {Text(210, 200, "READY", kWhite, kLarge)}},
      {130, {}},
      {139, {}},
      {140, {Text(190, 200, "FIGHT!", kYellow, kLarge)}},
      {179, {Text(190, 200, "FIGHT!", kYellow, kLarge)}},
  };
  for (const Case& c : cases) {
    state = rules_test::CombatState();
    state.match.phase = MatchPhase::RoundIntro;
    state.match.round = 3;
    state.match.phaseFrame = c.frame;
    EXPECT_EQ(AnnouncementTexts(), c.texts) << c.frame;
  }
  // With both sides at four wins, round 5 is announced as FINAL ROUND instead of its number.
  state = rules_test::CombatState();
  state.match.phase = MatchPhase::RoundIntro;
  state.match.round = 5;
  state.match.whiteWins = state.match.blackWins = 4;
  EXPECT_EQ(AnnouncementTexts(),
            std::vector<std::string>{Text(100, 200, "FINAL ROUND", kLightGreen, kLarge)});
}

// Each phase is drawn once per frame with phaseFrame counting up from its
// entry value, as the update leaves it; every call-out must sound exactly
// once, on its own frame.
TEST_F(HudCallOuts, ScriptedRoundPlaysEachCallOutOnceOnItsFrame) {
  struct Step {
    MatchPhase phase;
    int32_t firstFrame, lastFrame;
  };
  struct Played {
    MatchPhase phase;
    int32_t frame;
    E sound;
  };
  struct Script {
    int32_t round, whiteWins, blackWins, whiteHp, blackHp;
    MatchPhase end;
    std::vector<Played> expected;
  };
  using P = MatchPhase;
  // The winner's health picks the end call: 1000 gives KO, 100 gives great and a full 1800 gives
  // perfect. Four wins each turn round 5's call into finalround.
  const Script scripts[] = {
      {3,
       1,
       1,
       1000,
       0,
       P::KnockOut,
       {{P::RoundIntro, 0, E::round3}, {P::RoundIntro, 140, E::fight}, {P::KnockOut, 0, E::KO}}},
      {5,
       4,
       4,
       0,
       1800,
       P::KnockOut,
       {{P::RoundIntro, 0, E::finalround}, {P::RoundIntro, 140, E::fight}, {P::KnockOut, 0, E::perfect}}},
      {8,
       4,
       3,
       100,
       0,
       P::KnockOut,
       {{P::RoundIntro, 0, E::round8}, {P::RoundIntro, 140, E::fight}, {P::KnockOut, 0, E::great}}},
      {1,
       0,
       0,
       0,
       0,
       P::DoubleKnockOut,
       {{P::RoundIntro, 0, E::round1}, {P::RoundIntro, 140, E::fight}, {P::DoubleKnockOut, 0, E::doubleKO}}},
      {2,
       1,
       0,
       700,
       900,
       P::TimeUp,
       {{P::RoundIntro, 0, E::round2}, {P::RoundIntro, 140, E::fight}, {P::TimeUp, 0, E::timeup}}},
  };
  for (const Script& s : scripts) {
    state = rules_test::CombatState();
    state.match.round = s.round;
    state.match.whiteWins = s.whiteWins;
    state.match.blackWins = s.blackWins;
    // Each phase's frames are fed in order, starting from the value the update leaves; RoundIntro
    // starts at -1, one frame before its first call-out.
    const Step steps[] = {
        {P::RoundIntro, -1, 179}, {P::Combat, 0, 300}, {s.end, 0, 150}, {P::MatchOver, 0, 100}};
    std::vector<Played> played;
    for (const Step& step : steps)
      for (int32_t f = step.firstFrame; f <= step.lastFrame; ++f) {
        state.match.phase = step.phase;
        state.match.phaseFrame = f;
        // The script's health applies only once the round has ended; before that both fighters are
        // at full health, as in play.
        const bool ended = step.phase != P::RoundIntro && step.phase != P::Combat;
        state.white.hp = ended ? s.whiteHp : kFullHealth;
        state.black.hp = ended ? s.blackHp : kFullHealth;
        for (const E sound : CallOuts()) played.push_back({step.phase, f, sound});
      }
    ASSERT_EQ(played.size(), s.expected.size()) << "round " << s.round;
    for (size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(played[i].phase, s.expected[i].phase) << "round " << s.round << " call " << i;
      EXPECT_EQ(played[i].frame, s.expected[i].frame) << "round " << s.round << " call " << i;
      EXPECT_EQ(played[i].sound, s.expected[i].sound) << "round " << s.round << " call " << i;
    }
  }
}

// Round 9 has no call: RoundCallFor returns -1 and frame 0 asks for nothing.
TEST_F(HudCallOuts, RoundWithoutACallAsksForNothing) {
  state.match.phase = MatchPhase::RoundIntro;
  state.match.phaseFrame = 0;
  state.match.round = 9;
  EXPECT_TRUE(CallOuts().empty());
  EXPECT_EQ(RoundCallFor(state.match), -1);
}

TEST_F(HudOrder, StageThenWhiteThenBlackThenHudThenAnnouncement) {
  // Loading over the fake gives seven stage images and one sprite per fighter, so the whole draw
  // order can be checked.
  LoadFighterSprites();
  LoadStageLayers();
  state.match.phase = MatchPhase::KnockOut;
  state.white.hp = 500;
  state.black.hp = 0;
  Draw();
  std::vector<std::string> names = FakeCallNames();
  const std::vector<std::string> expected = {
      "DrawImage",         "DrawImage",         "DrawImage",        "DrawImage",
      "DrawImage",         "DrawImage",         "DrawImage",  // stage
      "SetDrawBrightness", "DrawImage",         "SetBlendMode",     "SetDrawBrightness",
      "SetDrawBrightness", "DrawImageMirrored", "SetBlendMode",     "SetDrawBrightness",
      "FillBox",           "FillBox",           "FillBox",          "FillBox",
      "FillBox",           "FillBox",                                // health bars
      "DrawTextWithFont",  "DrawTextWithFont",  "DrawTextWithFont",  // clock, wins
      "DrawTextWithFont",                                            // announcement
  };
  EXPECT_EQ(names, expected);
  // The HUD starts at full brightness, restored after Black.
  EXPECT_EQ(Fake().log.at(14), "SetDrawBrightness(255,255,255)");
  // Index 11 is the brightness set just before Black's mirrored sprite (index 12), and index 14 is
  // the one after it.
  EXPECT_EQ(Fake().log.at(11), "SetDrawBrightness(128,128,128)");
}
