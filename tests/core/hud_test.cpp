#include "match/hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fonts.h"
#include "audio/sound_bank.h"
#include "common/game_state.h"
#include "fighter/sprites.h"
#include "match/stage.h"
#include "platform/fake/fake_kit.h"

namespace {
constexpr KitHandle kMedium = 20;
constexpr KitHandle kLarge = 40;

// Distinct numbers for every call-out, so a played handle names its sound.
SoundBank NumberedSounds() {
  SoundBank bank = EmptySoundBank();
  for (int i = 0; i < 9; ++i) bank.roundCall[i] = 100 + i;
  bank.fight = 201;
  bank.KO = 202;
  bank.great = 203;
  bank.perfect = 204;
  bank.doubleKO = 205;
  bank.timeup = 206;
  return bank;
}

void StartTest() {
  ResetFake();
  game = GameState{};
  fighterSprites = FighterSprites{};
  stageLayers = StageLayers{};
  soundBank = NumberedSounds();
  fontMedium = kMedium;
  fontLarge = kLarge;
  game.white.playerId = 1;
  game.black.playerId = 2;
  game.white.hp = game.white.hpTrail = kFullHealth;
  game.black.hp = game.black.hpTrail = kFullHealth;
  game.match.phase = MatchPhase::Combat;
  game.match.round = 1;
  game.match.timeLeft = 2400;
}

std::string Text(int x, int y, const std::string& text, Colour colour, KitHandle font) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "DrawTextWithFont(%d,%d,%s,0x%06X,%d,0x000000,0)", x, y,
                text.c_str(), colour, font);
  return buffer;
}

std::string Played(KitHandle h) { return "PlaySoundHandle(" + std::to_string(h) + ",1,1)"; }

// The texts DrawMatch draws after the clock and the win counters.
std::vector<std::string> AnnouncementTexts() {
  Fake().log.clear();
  DrawMatch();
  std::vector<std::string> texts = FakeCalls("DrawTextWithFont");
  texts.erase(texts.begin(), texts.begin() + 3);
  return texts;
}
}  // namespace

TEST(HudHealthBar, WidthIsTruncatedDoubleScaleOfHealth) {
  const int32_t cases[][2] = {{0, 0},      {7, 0},      {8, 1},   {900, 125},
                              {1799, 249}, {1800, 250}, {-40, 0}, {5000, 250}};
  for (const auto& c : cases) EXPECT_EQ(HealthBarWidth(c[0]), c[1]) << c[0];
}

TEST(HudHealthBar, BarsShrinkFromTheirOuterEndsWithRedTrailUnderGreen) {
  StartTest();
  game.white.hp = 1440;       // 200 px
  game.white.hpTrail = 1800;  // 250 px
  game.black.hp = 8;          // 1 px
  game.black.hpTrail = 360;   // 50 px
  DrawMatch();
  const std::vector<std::string> expected = {
      "FillBox(8,8,262,47,0x000000,1)",    "FillBox(10,10,260,45,0xFF8080,1)",
      "FillBox(60,10,260,45,0x80FF80,1)",  "FillBox(378,8,632,47,0x000000,1)",
      "FillBox(380,10,430,45,0xFF8080,1)", "FillBox(380,10,381,45,0x80FF80,1)",
  };
  EXPECT_EQ(FakeCalls("FillBox"), expected);
}

TEST(HudClock, SecondsPositionAndColourFollowTheFramesLeft) {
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
    StartTest();
    game.match.timeLeft = c.timeLeft;
    EXPECT_EQ(ClockSeconds(c.timeLeft), c.seconds);
    DrawMatch();
    EXPECT_EQ(FakeCalls("DrawTextWithFont").at(0),
              Text(c.x, 10, std::to_string(c.seconds), c.colour, kLarge));
  }
}

TEST(HudWins, CounterTurnsRedOneWinFromTheMatch) {
  StartTest();
  game.match.whiteWins = 4;
  game.match.blackWins = 3;
  DrawMatch();
  const std::vector<std::string> texts = FakeCalls("DrawTextWithFont");
  EXPECT_EQ(texts.at(1), Text(230, 50, "4", kRed, kMedium));
  EXPECT_EQ(texts.at(2), Text(390, 50, "3", kWhite, kMedium));
}

TEST(HudKnockOut, TextAndCallOutDependOnWhatTheWinnerKept) {
  struct Case {
    int32_t winnerHp;
    const char* text;
    int x;
    Colour colour;
    KitHandle call;
  };
  const Case cases[] = {
      {1800, "PERFECT", 180, kYellow, 204},
      {181, "K.O.", 260, kWhite, 202},
      {180, "GREAT", 210, kLightGreen, 203},
  };
  for (const Case& c : cases)
    for (bool whiteWon : {true, false}) {
      StartTest();
      game.match.phase = MatchPhase::KnockOut;
      game.white.hp = whiteWon ? c.winnerHp : 0;
      game.black.hp = whiteWon ? 0 : c.winnerHp;
      EXPECT_EQ(AnnouncementTexts(),
                std::vector<std::string>{Text(c.x, 200, c.text, c.colour, kLarge)});
      EXPECT_EQ(FakeCalls("PlaySoundHandle"), std::vector<std::string>{Played(c.call)});
      game.match.phaseFrame = 1;
      EXPECT_EQ(AnnouncementTexts().size(), 1U);
      EXPECT_TRUE(FakeCalls("PlaySoundHandle").empty());
    }
}

TEST(HudTimeUp, PercentIsTruncatedDoubleAndLargerHealthIsRed) {
  const int32_t cases[][2] = {{522, 28}, {1026, 56}, {1044, 57}, {1800, 100},
                              {0, 0},    {17, 0},    {18, 1}};
  for (const auto& c : cases) EXPECT_EQ(TimeUpPercent(c[0]), c[1]) << c[0];

  StartTest();
  game.match.phase = MatchPhase::TimeUp;
  game.white.hp = 522;
  game.black.hp = 1044;
  const std::vector<std::string> expected = {
      Text(180, 200, "TIME UP", kLightGreen, kLarge),
      Text(150, 100, " 28 %", kWhite, kMedium),
      Text(390, 100, " 57 %", kRed, kMedium),
  };
  EXPECT_EQ(AnnouncementTexts(), expected);
  EXPECT_EQ(FakeCalls("PlaySoundHandle"), std::vector<std::string>{Played(206)});

  game.white.hp = game.black.hp = 900;  // equal health: both red
  game.match.phaseFrame = 5;
  const std::vector<std::string> equal = AnnouncementTexts();
  EXPECT_EQ(equal.at(1), Text(150, 100, " 50 %", kRed, kMedium));
  EXPECT_EQ(equal.at(2), Text(390, 100, " 50 %", kRed, kMedium));
  EXPECT_TRUE(FakeCalls("PlaySoundHandle").empty());
}

TEST(HudDoubleKnockOut, ShowsItsTextEveryFrameAndCallsOnTheFirst) {
  StartTest();
  game.match.phase = MatchPhase::DoubleKnockOut;
  game.white.hp = game.black.hp = 0;
  for (int32_t frame : {0, 1, 90}) {
    game.match.phaseFrame = frame;
    EXPECT_EQ(AnnouncementTexts(),
              std::vector<std::string>{Text(100, 200, "DOUBLE K.O.", kLightGreen, kLarge)})
        << frame;
    EXPECT_EQ(FakeCalls("PlaySoundHandle").size(), frame == 0 ? 1U : 0U) << frame;
  }
}

TEST(HudMatchOver, ShowsTheResultAndPlaysNothing) {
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
    StartTest();
    game.match.phase = MatchPhase::MatchOver;
    game.match.whiteWins = c.white;
    game.match.blackWins = c.black;
    EXPECT_EQ(AnnouncementTexts(), c.texts) << c.white << "-" << c.black;
    EXPECT_TRUE(FakeCalls("PlaySoundHandle").empty());
  }
}

TEST(HudRoundIntro, AnnouncementsByFrame) {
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
      {140, {Text(190, 200, "FIGHT!", kYellow, kLarge)}},
      {179, {Text(190, 200, "FIGHT!", kYellow, kLarge)}},
  };
  for (const Case& c : cases) {
    StartTest();
    game.match.phase = MatchPhase::RoundIntro;
    game.match.round = 3;
    game.match.phaseFrame = c.frame;
    EXPECT_EQ(AnnouncementTexts(), c.texts) << c.frame;
  }
  StartTest();
  game.match.phase = MatchPhase::RoundIntro;
  game.match.round = 5;
  game.match.whiteWins = game.match.blackWins = 4;
  EXPECT_EQ(AnnouncementTexts(),
            std::vector<std::string>{Text(100, 200, "FINAL ROUND", kLightGreen, kLarge)});
}

// Each phase is drawn once per frame with phaseFrame counting up from its
// entry value, as the update leaves it; every call-out must sound exactly
// once, on its own frame.
TEST(HudCallOuts, ScriptedRoundPlaysEachCallOutOnceOnItsFrame) {
  struct Step {
    MatchPhase phase;
    int32_t firstFrame, lastFrame;
  };
  struct Played {
    MatchPhase phase;
    int32_t frame;
    KitHandle sound;
  };
  struct Script {
    int32_t round, whiteWins, blackWins, whiteHp, blackHp;
    MatchPhase end;
    std::vector<Played> expected;
  };
  using P = MatchPhase;
  const Script scripts[] = {
      {3,
       1,
       1,
       1000,
       0,
       P::KnockOut,
       {{P::RoundIntro, 0, 103}, {P::RoundIntro, 140, 201}, {P::KnockOut, 0, 202}}},
      {5,
       4,
       4,
       0,
       1800,
       P::KnockOut,
       {{P::RoundIntro, 0, 100}, {P::RoundIntro, 140, 201}, {P::KnockOut, 0, 204}}},
      {8,
       4,
       3,
       100,
       0,
       P::KnockOut,
       {{P::RoundIntro, 0, 108}, {P::RoundIntro, 140, 201}, {P::KnockOut, 0, 203}}},
      {1,
       0,
       0,
       0,
       0,
       P::DoubleKnockOut,
       {{P::RoundIntro, 0, 101}, {P::RoundIntro, 140, 201}, {P::DoubleKnockOut, 0, 205}}},
      {2,
       1,
       0,
       700,
       900,
       P::TimeUp,
       {{P::RoundIntro, 0, 102}, {P::RoundIntro, 140, 201}, {P::TimeUp, 0, 206}}},
  };
  for (const Script& s : scripts) {
    StartTest();
    game.match.round = s.round;
    game.match.whiteWins = s.whiteWins;
    game.match.blackWins = s.blackWins;
    const Step steps[] = {
        {P::RoundIntro, -1, 179}, {P::Combat, 0, 300}, {s.end, 0, 150}, {P::MatchOver, 0, 100}};
    std::vector<Played> played;
    for (const Step& step : steps)
      for (int32_t f = step.firstFrame; f <= step.lastFrame; ++f) {
        game.match.phase = step.phase;
        game.match.phaseFrame = f;
        const bool ended = step.phase != P::RoundIntro && step.phase != P::Combat;
        game.white.hp = ended ? s.whiteHp : kFullHealth;
        game.black.hp = ended ? s.blackHp : kFullHealth;
        Fake().log.clear();
        DrawMatch();
        for (const std::string& call : FakeCalls("PlaySoundHandle"))
          played.push_back({step.phase, f, std::stoi(call.substr(call.find('(') + 1))});
      }
    ASSERT_EQ(played.size(), s.expected.size()) << "round " << s.round;
    for (size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(played[i].phase, s.expected[i].phase) << "round " << s.round << " call " << i;
      EXPECT_EQ(played[i].frame, s.expected[i].frame) << "round " << s.round << " call " << i;
      EXPECT_EQ(played[i].sound, s.expected[i].sound) << "round " << s.round << " call " << i;
    }
  }
}

TEST(HudCallOuts, RoundWithoutACallPlaysNothingValid) {
  StartTest();
  game.match.phase = MatchPhase::RoundIntro;
  game.match.round = 9;
  Fake().log.clear();
  DrawMatch();
  EXPECT_EQ(FakeCalls("PlaySoundHandle"), std::vector<std::string>{Played(-1)});
  EXPECT_EQ(RoundCallFor(game.match), -1);
}

TEST(HudOrder, StageThenWhiteThenBlackThenHudThenAnnouncement) {
  StartTest();
  LoadFighterSprites();
  LoadStageLayers();
  game.match.phase = MatchPhase::KnockOut;
  game.white.hp = 500;
  game.black.hp = 0;
  Fake().log.clear();
  DrawMatch();
  std::vector<std::string> names = FakeCallNames();
  const std::vector<std::string> expected = {
      "DrawImage",         "DrawImage",         "DrawImage",        "DrawImage",
      "DrawImage",         "DrawImage",         "DrawImage",  // stage
      "SetDrawBrightness", "DrawImage",         "SetBlendMode",     "SetDrawBrightness",
      "SetDrawBrightness", "DrawImageMirrored", "SetBlendMode",     "SetDrawBrightness",
      "FillBox",           "FillBox",           "FillBox",          "FillBox",
      "FillBox",           "FillBox",                                // health bars
      "DrawTextWithFont",  "DrawTextWithFont",  "DrawTextWithFont",  // clock, wins
      "DrawTextWithFont",  "PlaySoundHandle",                        // announcement
  };
  EXPECT_EQ(names, expected);
  // The HUD starts at full brightness, restored after Black.
  EXPECT_EQ(Fake().log.at(14), "SetDrawBrightness(255,255,255)");
  EXPECT_EQ(Fake().log.at(11), "SetDrawBrightness(128,128,128)");
}
