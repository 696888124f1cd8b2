#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/game.h"
#include "app/settings.h"
#include "common/fonts.h"
#include "app/loop.h"
#include "audio/bgm.h"
#include "common/game_state.h"
#include "input/input.h"
#include "platform/fake/fake_kit.h"
#include "platform/platform.h"

namespace {
// Runs the whole program over the fake platform. keysPerPass[i] holds the
// scan codes down during pass i + 1; the window closes after `passes` passes.
class Program : public ::testing::Test {
 protected:
  std::vector<std::vector<int>> keysPerPass;
  std::vector<int64_t> markMicros;  // the clock at every message pump

  std::filesystem::path home;
  std::filesystem::path folder;

  // Every test runs from a folder of its own: the game scans "sound/bgm/" of
  // the working directory, and a build folder links the real music there.
  void SetUp() override {
    ResetFake();
    bgmList = BgmList{};
    home = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "vqd_loop_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    activeBindings = kDefaultBindings;
    std::filesystem::current_path(home);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // Puts `tracks` files into the music folder the game will scan.
  void MusicFolder(int tracks) {
    std::filesystem::create_directories(folder / "sound" / "bgm");
    for (int i = 0; i < tracks; ++i)
      std::ofstream(folder / "sound" / "bgm" / ("track" + std::to_string(100 + i) + ".ogg")) << "x";
  }

  // The handle the fake gave to music entry `i` (names sort as they were made).
  std::string MusicHandle(size_t i) {
    std::vector<std::string> loads;
    for (const std::string& call : FakeCalls("LoadSoundFile"))
      if (call.find("sound/bgm/") != std::string::npos) loads.push_back(call);
    return loads.at(i).substr(loads.at(i).rfind('=') + 1);
  }

  int Run(int passes, const Options& options = Options{}) {
    Fake().closeAtPump = passes + 1;
    Fake().onProcessMessages = [this] {
      markMicros.push_back(Fake().micros);
      std::fill(std::begin(Fake().keys), std::end(Fake().keys), int8_t{0});
      const size_t pass = static_cast<size_t>(Fake().pumpCount);  // pump n precedes pass n
      if (pass >= 1 && pass <= keysPerPass.size())
        for (int code : keysPerPass[pass - 1]) Fake().keys[code] = 1;
    };
    return RunEntryPoint(options);
  }

  size_t Count(const std::string& name) { return FakeCalls(name).size(); }

  // The index in the log of the n-th (0-based) call named `name`.
  size_t IndexOf(const std::string& name, size_t n = 0) {
    for (size_t i = 0; i < Fake().log.size(); ++i)
      if (Fake().log[i].rfind(name + "(", 0) == 0 && n-- == 0) return i;
    return SIZE_MAX;
  }
};
}  // namespace

TEST_F(Program, EntryPointConfiguresAndStartsTheKitInOrder) {
  EXPECT_EQ(Run(1), 0);
  const std::vector<std::string>& log = Fake().log;
  ASSERT_GE(log.size(), 6U);
  EXPECT_EQ(log[0], "SetLogFileOutput(0)");
  EXPECT_EQ(log[1], "SetScreenMode(640,480,32,60)");
  EXPECT_EQ(log[2], "SetWindowTitle(VornakQuelmirDumro)");
  EXPECT_EQ(log[3], "KitInit()");
  EXPECT_EQ(log[4], "SetRunInBackground(1)");
  EXPECT_EQ(log[5], "SelectDrawTarget(-2)");
  EXPECT_EQ(log.back(), "KitEnd()");
}

TEST_F(Program, WindowChoicesReachThePlatformBeforeItStarts) {
  struct Case {
    int windowScale;
    ScaleMode scaleMode;
    std::vector<std::string> expected;  // the calls before SetLogFileOutput
  };
  const Case cases[] = {
      {2, ScaleMode::Integer, {"SetWindowedScale(2)", "SetScaleMode(1)"}},
      {kLargestWindowScale, ScaleMode::Fit, {"SetWindowedScale(-1)"}},
      {0, ScaleMode::Integer, {"SetScaleMode(1)"}},
      {0, ScaleMode::Fit, {}},
  };
  for (const Case& c : cases) {
    ResetFake();
    bgmList = BgmList{};
    Options options;
    options.windowScale = c.windowScale;
    options.scaleMode = c.scaleMode;
    EXPECT_EQ(Run(1, options), 0);
    const std::vector<std::string>& log = Fake().log;
    ASSERT_GT(log.size(), c.expected.size() + 3);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::ssize(c.expected)),
              c.expected)
        << c.windowScale;
    EXPECT_EQ(log[c.expected.size()], "SetLogFileOutput(0)") << c.windowScale;
    EXPECT_EQ(log[c.expected.size() + 3], "KitInit()") << c.windowScale;
  }
}

TEST_F(Program, KitFailureEndsAtOnceWithMinusOne) {
  Fake().initResult = -1;
  EXPECT_EQ(Run(5), -1);
  EXPECT_EQ(FakeCallNames(), (std::vector<std::string>{"SetLogFileOutput", "SetScreenMode",
                                                       "SetWindowTitle", "KitInit"}));
}

TEST_F(Program, StartUpAndShutDownRunTheirStepsInOrder) {
  Fake().unixTime = 123456789U;
  EXPECT_EQ(Run(1), 0);
  // Start-up: sprites, stages, fonts, music, effects; shutdown: stages, sprites, music, font.
  const size_t firstSprite = IndexOf("LoadImageFile");
  ASSERT_NE(firstSprite, SIZE_MAX);
  EXPECT_NE(Fake().log[firstSprite].find("image/player/Tachi0.png"), std::string::npos);
  const size_t firstStage = IndexOf("LoadImageFile", 52);
  ASSERT_NE(firstStage, SIZE_MAX);
  EXPECT_NE(Fake().log[firstStage].find("image/stage/"), std::string::npos);
  const size_t font = IndexOf("RegisterFontFile");
  EXPECT_EQ(Fake().log[font], "RegisterFontFile(font/FAMania/FAMania2.6.TTF)");
  EXPECT_LT(firstStage, font);
  EXPECT_EQ(Fake().log[font + 1].rfind("CreateFontToHandle(FAMania,20,1,1,-1,1,0,-1)=", 0), 0U);
  EXPECT_EQ(Fake().log[font + 2].rfind("CreateFontToHandle(FAMania,40,1,1,-1,2,0,-1)=", 0), 0U);
  EXPECT_EQ(Fake().log[font + 3], "SetSoundLoadMode(3)");  // music scan first
  EXPECT_LT(IndexOf("SetSoundLoadMode", 1), IndexOf("LoadSoundFile"));
  EXPECT_EQ(Count("ShowMessageBox"), 0U);

  // The generator was seeded with the clock's seconds after the first reset.
  Mt19937 expected{};
  SeedMt19937(expected, 123456789U);
  Mt19937 copy = game.random;
  EXPECT_EQ(NextMt19937(copy), NextMt19937(expected));

  const size_t unregister = IndexOf("UnregisterFontFile");
  ASSERT_NE(unregister, SIZE_MAX);
  EXPECT_LT(IndexOf("FlipScreen"), IndexOf("DeleteImage"));
  EXPECT_LT(IndexOf("DeleteImage"), unregister);
  EXPECT_EQ(Fake().log[unregister + 1], "KitEnd()");
}

TEST_F(Program, MissingFontShowsOneBoxAndTextIsStillDrawn) {
  Fake().registerFontResult = 0;
  EXPECT_EQ(Run(40), 0);
  EXPECT_EQ(FakeCalls("ShowMessageBox"),
            std::vector<std::string>{"ShowMessageBox(フォント読込失敗,)"});
  EXPECT_LT(IndexOf("ShowMessageBox"), IndexOf("FlipScreen"));
  EXPECT_GT(Count("DrawTextWithFont"), 0U);
}

TEST_F(Program, FailedFontRemovalShowsItsBoxAndStillEndsNormally) {
  Fake().unregisterFontResult = 0;
  EXPECT_EQ(Run(1), 0);
  EXPECT_EQ(FakeCalls("ShowMessageBox"),
            std::vector<std::string>{"ShowMessageBox(remove failure,)"});
  EXPECT_EQ(Fake().log.back(), "KitEnd()");
}

TEST_F(Program, EscapeAndClosingTheWindowEndThroughTheSameShutDown) {
  MusicFolder(2);
  // What follows the last message pump: the shutdown and the end of the kit.
  std::vector<std::string> endings[2];
  for (int escape = 0; escape < 2; ++escape) {
    ResetFake();
    keysPerPass.clear();
    if (escape) keysPerPass = {{}, {Dik::Escape}};
    EXPECT_EQ(Run(escape ? 10 : 1), 0);
    const std::vector<std::string>& log = Fake().log;
    size_t lastPump = 0;
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind("ProcessMessages(", 0) == 0) lastPump = i;
    endings[escape].assign(log.begin() + static_cast<std::ptrdiff_t>(lastPump) + 1, log.end());
  }
  EXPECT_EQ(endings[1], endings[0]);
  const std::vector<std::string>& ending = endings[1];
  ASSERT_GE(ending.size(), 2U);
  EXPECT_EQ(ending[ending.size() - 2], "UnregisterFontFile(font/FAMania/FAMania2.6.TTF)");
  EXPECT_EQ(ending.back(), "KitEnd()");
  // Stage layers, fighter sprites and the two tracks are freed first.
  EXPECT_EQ(std::count_if(ending.begin(), ending.end(),
                          [](const std::string& c) { return c.rfind("DeleteImage(", 0) == 0; }),
            std::count_if(Fake().log.begin(), Fake().log.end(), [](const std::string& c) {
              return c.find("=-1") == std::string::npos &&
                     (c.rfind("LoadImageFile(", 0) == 0 || c.find("LoadSoundFile(sound/bgm/") == 0);
            }));
}

TEST_F(Program, WindowClosedBeforeTheFirstPassRunsNoPass) {
  EXPECT_EQ(Run(0), 0);
  EXPECT_EQ(Count("FlipScreen"), 0U);
  EXPECT_EQ(Count("UnregisterFontFile"), 1U);
  EXPECT_EQ(game.frameCounter, 0U);
}

TEST_F(Program, ClosingTheWindowLetsTheCurrentPassFinish) {
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(Count("FlipScreen"), 3U);
  EXPECT_EQ(game.frameCounter, 3U);
}

TEST_F(Program, EscapeOnTheFirstPassEndsBeforeAnythingIsDrawn) {
  keysPerPass = {{Dik::Escape}};
  EXPECT_EQ(Run(10), 0);
  EXPECT_EQ(Count("FlipScreen"), 0U);
  EXPECT_EQ(Count("FillBox"), 0U);
  EXPECT_EQ(game.frameCounter, 0U);
  EXPECT_EQ(Fake().log.back(), "KitEnd()");
}

TEST_F(Program, EscapeOnALaterPassEndsThatPassBeforeItIsShown) {
  // Down on pass 2: only pass 1 is shown.
  keysPerPass = {{}, {Dik::Escape}};
  EXPECT_EQ(Run(10), 0);
  EXPECT_EQ(Count("FlipScreen"), 1U);
}

TEST_F(Program, EscapeDuringAMatchEndsTheProgram) {
  keysPerPass = {{Dik::A}, {}, {}, {Dik::Escape}};
  EXPECT_EQ(Run(10), 0);
  EXPECT_EQ(game.inMatch, 1);
  EXPECT_EQ(Count("FlipScreen"), 3U);
}

TEST_F(Program, PunchStartsAMatchThatIsFirstShownOnTheNextPass) {
  keysPerPass = {{Dik::A}, {Dik::A}, {Dik::A}};
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(game.inMatch, 1);
  // Pass 1 is still a title frame; passes 2 and 3 are match frames.
  const std::vector<std::string> texts = FakeCalls("DrawTextWithFont");
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts[0].find("Version1.00"), std::string::npos);
  EXPECT_EQ(std::count_if(
                texts.begin(), texts.end(),
                [](const std::string& t) { return t.find("Version1.00") != std::string::npos; }),
            1);
  const std::vector<std::string> frames = FakeCalls("FillBox");
  EXPECT_EQ(std::count(frames.begin(), frames.end(), "FillBox(8,8,262,47,0x000000,1)"), 2);
  // Match passes are counted too, so the title blink resumes where the count stands.
  EXPECT_EQ(game.frameCounter, 3U);
}

TEST_F(Program, ROnTheTitleDoesNothingAndInAMatchShowsOneMoreMatchFrame) {
  // Pass 1: R on the title. Pass 2: punch. Pass 3: match. Pass 4: R. Pass 5: title.
  // Pass 6: punch again.
  keysPerPass = {{Dik::R}, {Dik::A}, {}, {Dik::R}, {}, {Dik::A}};
  MusicFolder(8);
  EXPECT_EQ(Run(6), 0);
  EXPECT_EQ(game.inMatch, 1);
  // Title frames draw the version line; match frames never do.
  const std::vector<std::string> texts = FakeCalls("DrawTextWithFont");
  const auto versions = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("Version1.00") != std::string::npos;
  });
  EXPECT_EQ(versions, 4);  // passes 1, 2, 5 and 6
  std::vector<std::string> stops;
  for (size_t i = 0; i < 8; ++i) stops.push_back("StopSoundHandle(" + MusicHandle(i) + ")");
  EXPECT_EQ(FakeCalls("StopSoundHandle"), stops);
  // The StopSoundHandle calls come in pass 4, before its flip: pass 4 is still drawn.
  EXPECT_LT(IndexOf("StopSoundHandle"), IndexOf("FlipScreen", 3));
  EXPECT_GT(IndexOf("StopSoundHandle"), IndexOf("FlipScreen", 2));
  // The next match picks its track afresh (stage, music, stage, music) and
  // starts it from the beginning.
  Mt19937 expected{};
  SeedMt19937(expected, Fake().unixTime);
  int32_t tracks[2] = {};
  for (int32_t& track : tracks) {
    NextMt19937(expected);
    track = ScaleDrawToIndex(NextMt19937(expected), 8);
  }
  ASSERT_NE(tracks[0], tracks[1]);
  std::vector<std::string> loops;
  for (const std::string& call : FakeCalls("PlaySoundHandle"))
    if (call.find(",3,1)") != std::string::npos) loops.push_back(call);
  EXPECT_EQ(loops,
            (std::vector<std::string>{
                "PlaySoundHandle(" + MusicHandle(static_cast<size_t>(tracks[0])) + ",3,1)",
                "PlaySoundHandle(" + MusicHandle(static_cast<size_t>(tracks[1])) + ",3,1)"}));
}

TEST_F(Program, TitleWordsBlinkHiddenForThirtyPassesThenShownForSixty) {
  EXPECT_EQ(Run(95), 0);
  // Passes draw with frameCounter 0..94: shown for 30..89.
  size_t words = 0;
  for (const std::string& call : FakeCalls("DrawTextWithFont"))
    if (call.find(",VORNAK,") != std::string::npos) ++words;
  EXPECT_EQ(words, 60U);
  const size_t firstWord = IndexOf("DrawTextWithFont", 30);  // passes 0..29 drew only the version
  EXPECT_NE(Fake().log[firstWord].find("DrawTextWithFont(150,150,VORNAK,0xFF8080,"),
            std::string::npos);
  EXPECT_NE(Fake().log[firstWord + 1].find("DrawTextWithFont(150,200,QUELMIR,0xFF8080,"),
            std::string::npos);
  EXPECT_NE(Fake().log[firstWord + 2].find("DrawTextWithFont(150,250,DUMRO,0xFF8080,"),
            std::string::npos);
  EXPECT_NE(Fake().log[firstWord + 3].find("DrawTextWithFont(400,450,Version1.00,0xFFFFFF,"),
            std::string::npos);
  // The name in the large face, the version line in the medium one.
  const std::string large = "," + std::to_string(fontLarge) + ",0x000000,0)";
  const std::string medium = "," + std::to_string(fontMedium) + ",0x000000,0)";
  ASSERT_NE(fontLarge, fontMedium);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Fake().log[firstWord + i].ends_with(large)) << i;
  EXPECT_TRUE(Fake().log[firstWord + 3].ends_with(medium));
}

// R held over several passes leaves the match once: the title that follows
// ignores it, and so does a match started while it is still held.
TEST_F(Program, RHeldOverSeveralPassesActsOnce) {
  keysPerPass = {{Dik::A}, {}, {}, {Dik::R}, {Dik::R}, {Dik::R}, {Dik::R, Dik::A},
                 {Dik::R}, {Dik::R}, {Dik::R}};
  MusicFolder(3);
  EXPECT_EQ(Run(10), 0);
  EXPECT_EQ(game.inMatch, 1);
  EXPECT_EQ(Count("StopSoundHandle"), 3U) << "the music stopped more than once";
  EXPECT_EQ(game.match.phaseFrame, 2) << "the second match was left or restarted";
}

// ShutDown frees the stage layers, then the fighter sprites, then the music,
// then unregisters the font.
TEST_F(Program, ShutDownFreesInItsOrder) {
  MusicFolder(2);
  EXPECT_EQ(Run(1), 0);
  auto handleOf = [](const std::string& call) { return call.substr(call.rfind('=') + 1); };
  std::vector<std::string> expected, sprites, stages, music;
  for (const std::string& call : Fake().log) {
    if (call.find("image/stage/") != std::string::npos) stages.push_back(handleOf(call));
    if (call.find("image/player/") != std::string::npos) sprites.push_back(handleOf(call));
    if (call.find("sound/bgm/") != std::string::npos) music.push_back(handleOf(call));
  }
  ASSERT_EQ(stages.size(), 28U);
  ASSERT_EQ(sprites.size(), 52U);
  ASSERT_EQ(music.size(), 2U);
  for (const auto* group : {&stages, &sprites, &music})
    for (const std::string& h : *group) expected.push_back(h);
  expected.push_back("font");
  // The handles freed, in order, then the font file's removal.
  std::vector<std::string> freed;
  for (size_t i = IndexOf("DeleteImage"); i < Fake().log.size(); ++i) {
    const std::string& call = Fake().log[i];
    if (call.rfind("DeleteImage(", 0) == 0) freed.push_back(call.substr(12, call.find(',') - 12));
    if (call.rfind("UnregisterFontFile(", 0) == 0) freed.push_back("font");
  }
  EXPECT_EQ(freed, expected);
}

// One player's punch or both players' on the same frame start one match:
// one stage draw, then one music draw.
TEST_F(Program, MatchStartDrawsTheStageThenTheMusic) {
  MusicFolder(50);
  const std::vector<int> starts[] = {{Dik::Left}, {Dik::A, Dik::Left}};
  for (const std::vector<int>& keys : starts) {
    SCOPED_TRACE(keys.size());
    ResetFake();
    keysPerPass = {keys};
    Fake().unixTime = 42U;
    EXPECT_EQ(Run(1), 0);
    Mt19937 expected{};
    SeedMt19937(expected, 42U);
    const int32_t stage = ScaleDrawToIndex(NextMt19937(expected), 8);
    const int32_t track = ScaleDrawToIndex(NextMt19937(expected), 50);
    EXPECT_EQ(game.match.stage, stage);
    EXPECT_EQ(FakeCalls("PlaySoundHandle"),
              std::vector<std::string>{"PlaySoundHandle(" +
                                       MusicHandle(static_cast<size_t>(track)) + ",3,1)"});
    Mt19937 copy = game.random;
    EXPECT_EQ(NextMt19937(copy), NextMt19937(expected));  // no third draw
  }
}

TEST_F(Program, NoMusicMeansNoSecondDraw) {
  keysPerPass = {{Dik::A}};
  Fake().unixTime = 42U;
  EXPECT_EQ(Run(1), 0);
  Mt19937 expected{};
  SeedMt19937(expected, 42U);
  NextMt19937(expected);
  Mt19937 copy = game.random;
  EXPECT_EQ(NextMt19937(copy), NextMt19937(expected));
  EXPECT_EQ(Count("PlaySoundHandle"), 0U);
}

TEST_F(Program, PassesArePacedSeventeenMillisecondsApart) {
  EXPECT_EQ(Run(6), 0);
  ASSERT_EQ(markMicros.size(), 7U);
  for (size_t i = 1; i < markMicros.size(); ++i)
    EXPECT_EQ(markMicros[i] - markMicros[i - 1], 17000) << i;
}

TEST_F(Program, ASlowPassIsFollowedAfterTheOneMillisecondWaitWithoutCatchingUp) {
  int flips = 0;
  Fake().onFlipScreen = [&flips] {
    if (++flips == 3) Fake().micros += 30000;  // the third pass's work takes 30 ms
  };
  EXPECT_EQ(Run(6), 0);
  ASSERT_EQ(markMicros.size(), 7U);
  const int64_t expected[] = {17000, 17000, 31000, 17000, 17000, 17000};
  for (size_t i = 1; i < markMicros.size(); ++i)
    EXPECT_EQ(markMicros[i] - markMicros[i - 1], expected[i - 1]) << i;
}

TEST_F(Program, PacingHoldsAcrossTheClockWrap) {
  Fake().micros = (2147483648LL - 20) * 1000;  // the 31-bit clock wraps during pass 2
  EXPECT_EQ(Run(4), 0);
  ASSERT_EQ(markMicros.size(), 5U);
  for (size_t i = 1; i < markMicros.size(); ++i)
    EXPECT_EQ(markMicros[i] - markMicros[i - 1], 17000) << i;
}

TEST(MillisBetween, WrapsModuloTwoToTheThirtyOne) {
  EXPECT_EQ(MillisBetween(100, 117), 17);
  EXPECT_EQ(MillisBetween(2147483640, 9), 17);
  EXPECT_EQ(MillisBetween(2147483647, 0), 1);
  EXPECT_EQ(MillisBetween(5, 5), 0);
}

// A punch moved to another key starts a match from that key, and the old key
// no longer does.
TEST_F(Program, ARemappedPunchStartsAMatch) {
  activeBindings.white.punchKey = Dik::J;
  keysPerPass = {{Dik::A}, {}, {Dik::J}};
  EXPECT_EQ(Run(2), 0);
  EXPECT_EQ(game.inMatch, 0) << "the old key still starts";
  ResetFake();
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(game.inMatch, 1);
}

namespace {
bool AnyTextContains(const std::string& words) {
  for (const std::string& call : FakeCalls("DrawTextWithFont"))
    if (call.find(words) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST_F(Program, AgainstTheComputerBlackPlaysWhileWhiteStandsIdle) {
  keysPerPass = {{}, {Dik::A}};
  Options options;
  options.mode = Mode::Cpu;
  options.cpuLevel = 5;
  EXPECT_EQ(Run(2600, options), 0);
  EXPECT_EQ(game.inMatch, 1);
  // Only the computer fights: it wins the round, White wins none.
  EXPECT_GE(game.match.blackWins, 1);
  EXPECT_EQ(game.match.whiteWins, 0);
}

TEST_F(Program, TrainingDrawsItsReadoutAndTakesTheDummyKeys) {
  keysPerPass = {{}, {Dik::A}};
  keysPerPass.resize(400);
  keysPerPass[250] = {Dik::F3};
  // A punch on the crouching dummy.
  keysPerPass[300] = {Dik::A};
  Options options;
  options.mode = Mode::Training;
  EXPECT_EQ(Run(400, options), 0);
  EXPECT_TRUE(AnyTextContains("F2 STAND"));
  EXPECT_TRUE(AnyTextContains("F3 CROUCH"));
  EXPECT_TRUE(AnyTextContains("DAMAGE 360"));
  EXPECT_TRUE(AnyTextContains("WHITE +3"));
  EXPECT_EQ(game.match.timeLeft, kRoundFrames);
}
