// The whole program over the fake platform, recording its matches and playing
// them back: files land where they should, play back as they were played,
// pictures and sounds alike, and the watching keys move through them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/options.h"
#include "audio/bgm.h"
#include "input/input_snapshot.h"
#include "platform/fake/fake_kit.h"
#include "replay/playback.h"
#include "replay/replay_files.h"
#include "tests/support/scripted_match.h"

namespace fs = std::filesystem;

namespace {
// One pass's keys; an empty list is a pass with nothing held.
using Passes = std::vector<std::vector<int>>;

// Each test runs the whole program inside a scratch folder made by SetUp. XDG_DATA_HOME points
// into that folder, so saved replays land under Replays(). TearDown puts back the working folder
// and the variable as they were, so no test sees another's files or environment.
class ReplayProgram : public ::testing::Test {
 protected:
  // The working folder from before the test; TearDown returns to it before deleting the scratch
  // folder, so the process never stays inside a removed folder.
  fs::path home;
  // Stays empty if mkdtemp fails, which is why TearDown checks it before remove_all.
  fs::path folder;
  std::string savedXdg;
  // Tells TearDown whether to restore the old value or unset the variable. A variable that was
  // unset stays unset instead of becoming empty.
  bool hadXdg = false;

  // A scratch working folder with three music files, and XDG_DATA_HOME in it.
  void SetUp() override {
    // Clears the fake platform and the music list left by an earlier test; Run clears them again
    // before each run of the program.
    ResetFake();
    bgmList = BgmList{};
    home = fs::current_path();
    // mkdtemp overwrites the XXXXXX in the string's own buffer. On failure the ASSERT leaves SetUp
    // early, with folder still empty.
    std::string pattern = (fs::temp_directory_path() / "vqd_replay_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // The program looks for sound/bgm under the working folder, so it has to run from the scratch
    // folder.
    fs::current_path(folder);
    fs::create_directories(folder / "sound" / "bgm");
    // Three one-byte .ogg files; the recording tests expect a header trackCount of 3 from them.
    for (int i = 0; i < 3; ++i)
      std::ofstream(folder / "sound" / "bgm" / ("t" + std::to_string(i) + ".ogg")) << "x";
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
      hadXdg = true;
      savedXdg = xdg;
    }
    // The third argument 1 overwrites any existing value.
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  }
  // The environment is restored first, then the working folder, and only then is the scratch
  // folder removed.
  void TearDown() override {
    if (hadXdg)
      setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    fs::current_path(home);
    if (!folder.empty()) fs::remove_all(folder);
  }

  // The folder the recording tests expect files in, under the redirected XDG_DATA_HOME.
  fs::path Replays() { return folder / "data" / "vornak-quelmir-dumro" / "replays"; }

  // Uses the error_code overload, so a replays folder that was never created gives an empty list
  // rather than an exception. Sorting fixes an order the directory iteration doesn't promise.
  std::vector<fs::path> Saved() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Replays(), ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Runs the program; the window closes after `passes` passes (0: never).
  int Run(const Options& options, const Passes& keys, int passes) {
    // Every run starts on a fresh fake. Log checks and FakeCalls counts then see only this run.
    ResetFake();
    bgmList = BgmList{};
    // The close comes on the pump after the last pass. For example, passes 700 closes at pump 701,
    // so exactly 700 passes run. With 0 the window never closes, and only the program itself can
    // end the run (Escape, or a failed read).
    Fake().closeAtPump = passes == 0 ? 0 : passes + 1;
    // keys is copied into the callback, so it holds its own list for every pump of the run.
    Fake().onProcessMessages = [keys] {
      // Every key is released on each pump, so a listed key is held for that one pass only and
      // never carries into the next.
      std::fill(std::begin(Fake().keys), std::end(Fake().keys), int8_t{0});
      const size_t pass = static_cast<size_t>(Fake().pumpCount);  // pump n precedes pass n
      // Passes beyond the end of the list run with nothing held.
      if (pass >= 1 && pass <= keys.size())
        for (int code : keys[pass - 1]) Fake().keys[code] = 1;
    };
    return RunEntryPoint(options);
  }

  // Default options with replay recording turned on.
  static Options Recording() {
    Options o;
    o.recordReplays = true;
    return o;
  }
  // Replay mode watching a single file.
  static Options Watching(const fs::path& file) {
    Options o;
    o.mode = Mode::Replay;
    o.replayFiles = {file.string()};
    return o;
  }
};

// Keys for a match: 10 title passes, A starts it on pass 11, then attacks
// from both sides now and then, padded with empty passes to `length`.
Passes MatchKeys(size_t length) {
  Passes keys(length);
  // Index 10 is pass 11, because Run reads keys[pass - 1].
  keys[10] = {Dik::A};
  // From pass 201, one pass in every 23 holds Down with a key that alternates by parity. Index 200
  // gets D, 223 gets A, 246 gets D.
  for (size_t i = 200; i < length; i += 23) keys[i] = {i % 2 ? Dik::A : Dik::D, Dik::Down};
  // From pass 212, Left is held one pass in every 31. The length must be over 10, or keys[10] is
  // out of range.
  for (size_t i = 211; i < length; i += 31) keys[i] = {Dik::Left};
  return keys;
}

// The calls of each pass, split at every FlipScreen.
std::vector<std::vector<std::string>> PassLogs() {
  // Starts with one open pass. Each FlipScreen closes the current pass and opens a new one, and
  // the FlipScreen call itself is not kept.
  std::vector<std::vector<std::string>> passes(1);
  for (const std::string& call : Fake().log) {
    if (call.rfind("FlipScreen(", 0) == 0)
      passes.emplace_back();
    else
      passes.back().push_back(call);
  }
  // The last group holds the calls after the final FlipScreen, such as shut-down. It is dropped so
  // there is one group per flip: a log "a, Flip, b, Flip, c" gives {a}, {b}.
  passes.pop_back();
  return passes;
}

// Any logged call whose text contains REPLAY counts as drawing the watching overlay.
bool IsOverlay(const std::string& call) { return call.find("REPLAY") != std::string::npos; }

// The overlay's text of every pass.
std::vector<std::string> OverlayTexts() {
  // The speed test expects exactly one such call per pass.
  std::vector<std::string> texts;
  for (const std::string& call : Fake().log)
    if (IsOverlay(call)) texts.push_back(call);
  return texts;
}

TEST_F(ReplayProgram, EachWayOfEndingAMatchLeavesOneFileThatVerifies) {
  struct Case {
    const char* label;
    Passes keys;
    int passes;  // the window closes after these
    uint32_t frames;
  };
  // A match begun on pass 11 and left with R on pass 700 holds 700 − 10 = 690 frames: the start
  // pass and the R pass both count. Escape on pass 700 gives 689, so that pass adds no frame.
  // Closing the window after pass 700 gives 690 again.
  Passes r = MatchKeys(700);
  r[699] = {Dik::R};
  Passes escape = MatchKeys(700);
  escape[699] = {Dik::Escape};
  // clang-format off
  const Case cases[] = {
      {"R leaves the match",       r,              720, 690},
      {"Escape ends the program",  escape,         0,   689},
      {"the window closes",        MatchKeys(700), 700, 690},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The scratch folder lasts for the whole test, so each case clears earlier cases' files to
    // leave exactly one file to find.
    fs::remove_all(Replays());
    // Every way of ending, Escape included, must exit with 0.
    ASSERT_EQ(Run(Recording(), c.keys, c.passes), 0);
    const std::vector<fs::path> files = Saved();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].extension(), ".vqdreplay");
    Replay replay;
    std::string error;
    // ReadReplayFile reports why it failed through the error string.
    ASSERT_TRUE(ReadReplayFile(files[0].string(), replay, error)) << error;
    EXPECT_EQ(ReplayFrameCount(replay), c.frames);
    // The three music files made in SetUp.
    EXPECT_EQ(replay.header.trackCount, 3);
    const VerifyResult v = VerifyReplay(replay);
    EXPECT_TRUE(v.matches) << "first bad frame " << v.badFrame;
  }
}

// Two runs, each expecting no file. The first stays on the title for 100 passes with nothing
// pressed, so no match begins. The second plays a match with default options, which leave
// recording off.
TEST_F(ReplayProgram, NothingIsWrittenWithoutAMatchOrWithoutRecording) {
  Passes title(100);
  ASSERT_EQ(Run(Recording(), title, 100), 0);
  EXPECT_TRUE(Saved().empty());
  ASSERT_EQ(Run(Options{}, MatchKeys(400), 400), 0);
  EXPECT_TRUE(Saved().empty());
}

// R on pass 401 ends the first match, A on pass 451 starts a second one, and the window closing
// after pass 900 ends that second match. Both must be saved and verify.
TEST_F(ReplayProgram, TwoMatchesInOneSessionMakeTwoFiles) {
  Passes keys = MatchKeys(900);
  keys[400] = {Dik::R};
  keys[450] = {Dik::A};
  ASSERT_EQ(Run(Recording(), keys, 900), 0);
  const std::vector<fs::path> files = Saved();
  ASSERT_EQ(files.size(), 2U);
  for (const fs::path& f : files) {
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(f.string(), replay, error)) << error;
    EXPECT_TRUE(VerifyReplay(replay).matches) << f;
  }
}

// Two matches are played, so saving fails twice. The test still expects exactly one line on
// stderr.
TEST_F(ReplayProgram, AFolderThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
  // A file where the data folder should be: nothing can be made under it.
  std::ofstream(folder / "data") << "in the way";
  Passes keys = MatchKeys(900);
  keys[400] = {Dik::R};
  keys[450] = {Dik::A};
  testing::internal::CaptureStderr();
  ASSERT_EQ(Run(Recording(), keys, 900), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  // The number of stderr lines is counted as the number of newline characters.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("replay not saved"), std::string::npos) << err;
  // Every pass ran: the failed writes took nothing from the match.
  EXPECT_EQ(FakeCalls("FlipScreen").size(), 900U);
}

// The recording run's pass-by-pass calls are the reference. The watching run must make the same
// calls, apart from the overlay and the start-up calls.
TEST_F(ReplayProgram, WatchingShowsAndSoundsExactlyWhatWasPlayed) {
  Passes keys = MatchKeys(800);
  keys[799] = {Dik::R};
  ASSERT_EQ(Run(Recording(), keys, 820), 0);
  const std::vector<std::vector<std::string>> live = PassLogs();
  ASSERT_EQ(Saved().size(), 1U);
  // Pass 11 took the start press; pass 800 the R.
  const size_t first = 10, frames = 790;

  // At speed x1 each pass plays one frame, so closing after 790 passes watches the whole replay
  // with nothing pressed.
  ASSERT_EQ(Run(Watching(Saved()[0]), {}, static_cast<int>(frames)), 0);
  const std::vector<std::vector<std::string>> watched = PassLogs();
  ASSERT_EQ(watched.size(), frames);
  size_t sounds = 0;
  for (size_t i = 0; i < frames; ++i) {
    std::vector<std::string> calls = watched[i];
    // The overlay only exists while watching, so it is removed before the comparison.
    calls.erase(std::remove_if(calls.begin(), calls.end(), IsOverlay), calls.end());
    // The first pass comes after the start-up's calls.
    if (i == 0 && calls.size() > live[first].size())
      calls.erase(calls.begin(), calls.end() - static_cast<long>(live[first].size()));
    // Watched pass i must match live pass 11 + i, which is index 10 + i.
    ASSERT_EQ(calls, live[first + i]) << "pass " << i + 1;
    sounds +=
        static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
          return c.rfind("PlaySoundHandle(", 0) == 0;
        }));
  }
  // The music and the round's calls at least.
  EXPECT_GE(sounds, 3U);
}

// Watches a 1490-frame recording (passes 11 to 1500). Each case compares only the overlay text
// shown on the last pass.
TEST_F(ReplayProgram, WatchingKeysPauseStepSeekAndSetTheSpeed) {
  Passes keys = MatchKeys(1500);
  keys[1499] = {Dik::R};
  ASSERT_EQ(Run(Recording(), keys, 1520), 0);
  ASSERT_EQ(Saved().size(), 1U);
  const fs::path file = Saved()[0];

  // The overlay time is frames divided by 60, cut (not rounded) to hundredths. 90 passes give
  // 00:01.50. Space on pass 30 leaves 29 frames, 00:00.48, so the pause pass plays nothing. Space
  // again on pass 60 plays passes 60 to 90, 29 + 31 = 60 frames, 00:01.00. Pressing 2 on pass 31
  // gives 30 + 60 × 2 = 150 frames, 00:02.50, so a key's own pass already runs at the new speed.
  struct Case {
    const char* label;
    Passes keys;
    const char* lastOverlay;  // the text the last pass shows
  };
  // Pass numbers are 1-based, and each listed key is held on that pass only.
  auto at = [](size_t passes, std::vector<std::pair<size_t, int>> presses) {
    Passes p(passes);
    for (auto [pass, key] : presses) p[pass - 1].push_back(key);
    return p;
  };
  // clang-format off
  const Case cases[] = {
      {"plays at one frame a pass",   at(90,  {}),                                      "00:01.50  x1  REPLAY"},
      {"Space pauses",                at(90,  {{30, Dik::Space}}),                      "00:00.48  x1  REPLAY  PAUSED"},
      {"Space again resumes",         at(90,  {{30, Dik::Space}, {60, Dik::Space}}),    "00:01.00  x1  REPLAY"},
      {". steps one frame paused",    at(90,  {{30, Dik::Space}, {40, Dik::Period}, {50, Dik::Period}}),
                                                                                        "00:00.51  x1  REPLAY  PAUSED"},
      {". does nothing unpaused",     at(90,  {{40, Dik::Period}}),                     "00:01.50  x1  REPLAY"},
      {"2 doubles the speed",         at(90,  {{31, Dik::Two}}),                        "00:02.50  x2  REPLAY"},
      {"4 and back to 1",             at(90,  {{31, Dik::Four}, {41, Dik::One}}),       "00:02.00  x1  REPLAY"},
      {"Right seeks 5 s on",          at(90,  {{30, Dik::Right}}),                      "00:06.50  x1  REPLAY"},
      {"Left seeks 5 s back",         at(420, {{400, Dik::Left}}),                      "00:02.00  x1  REPLAY"},
      {"Left stops at the start",     at(90,  {{30, Dik::Left}}),                       "00:01.01  x1  REPLAY"},
      {"Right stops at the end",      at(24,  {{5, Dik::Four}, {10, Dik::Right}, {12, Dik::Right}, {14, Dik::Right},
                                                {16, Dik::Right}, {18, Dik::Right}}),   "00:24.83  x4  REPLAY  END"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Seeks also play their own pass. Right on pass 30 gives 29 + 300 + 61 = 390 frames, 00:06.50.
    // Left on pass 400 of 420 gives 399 − 300 + 21 = 120 frames, 00:02.00. Left on pass 30 stops
    // at 0, then 61 passes give 00:01.01. The end stops at 1490 frames, 00:24.83, with END shown.
    SCOPED_TRACE(c.label);
    // The window closes after the last pass of the case's list.
    ASSERT_EQ(Run(Watching(file), c.keys, static_cast<int>(c.keys.size())), 0);
    const std::vector<std::string> texts = OverlayTexts();
    ASSERT_EQ(texts.size(), c.keys.size());
    // The text is matched with the commas around it, as one whole argument of the logged call.
    // Otherwise "00:01.50  x1  REPLAY" would also match a longer text such as one ending in
    // PAUSED.
    EXPECT_NE(texts.back().find(std::string(",") + c.lastOverlay + ","), std::string::npos)
        << texts.back();
  }
}

// Watching frames a second time after a seek back must play no sounds.
TEST_F(ReplayProgram, FramesWatchedAgainAfterSeekingBackAreSilent) {
  Passes keys = MatchKeys(800);
  keys[799] = {Dik::R};
  ASSERT_EQ(Run(Recording(), keys, 820), 0);
  ASSERT_EQ(Saved().size(), 1U);
  // Each call is a new run of the program, so FakeCalls counts the sounds of this run only.
  auto soundsAfter = [this](const Passes& watchKeys) {
    EXPECT_EQ(Run(Watching(Saved()[0]), watchKeys, static_cast<int>(watchKeys.size())), 0);
    return FakeCalls("PlaySoundHandle").size();
  };
  // Frames 1..300 hold the music and the round's first calls.
  ASSERT_GT(soundsAfter(Passes(300)), 0U);
  // Seen up to frame 399, then back to the start and on to frame 300 again.
  Passes back(700);
  // After 399 frames, Left on pass 400 lands on 99 and plays to 100. Left on pass 401 stops at 0
  // and plays to 1. Passes 402 to 700 then play 299 more frames, back up to 300. Every one of
  // those frames was already seen, so the sound count must equal that of 399 straight passes.
  back[399] = {Dik::Left};
  back[400] = {Dik::Left};
  EXPECT_EQ(soundsAfter(back), soundsAfter(Passes(399)));
}

// An unreadable file must give exit code 1 and one stderr line, with KitInit never called, so no
// window is opened.
TEST_F(ReplayProgram, AnUnreadableReplayEndsAtOnceWithOneLine) {
  std::ofstream(folder / "bad.vqdreplay") << "not a replay at all";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(Watching(folder / "bad.vqdreplay"), {}, 10), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(FakeCalls("KitInit").empty());
}
TEST_F(ReplayProgram, VerifyingPrintsOneLinePerFileAndPassesOnlyWhenAllMatch) {
  // 1501 frames in all, according to the expected lines below.
  const Replay good = RecordScriptedMatch(MatchScript::LeftWithR, 11U, 40, 2, 0);
  Replay differs = good;
  differs.commands[2 * 700] ^= 0x04;  // a kick added on frame 700
  // The first stored hash comes every 60 frames, so a difference starting on frame 700 is first
  // caught at 720 = 12 × 60.
  for (uint32_t f = 701; f < 760; ++f) differs.commands[2 * f] ^= 0x01;
  Replay otherRules = good;
  // Changing only the rules hash makes the file be refused rather than played.
  otherRules.header.rulesHash ^= 1;
  std::string error;
  ASSERT_TRUE(WriteReplayFile(good, (folder / "good").string(), error)) << error;
  ASSERT_TRUE(WriteReplayFile(differs, (folder / "differs").string(), error)) << error;
  ASSERT_TRUE(WriteReplayFile(otherRules, (folder / "other").string(), error)) << error;
  // A file that isn't a replay. "missing" is never written, so reading it fails.
  std::ofstream(folder / "text") << "hello";

  struct Case {
    std::vector<std::string> files;
    int exitCode;
    std::vector<std::string> lines;  // a part of each line, in order
  };
  // clang-format off
  const Case cases[] = {
      {{"good"},                    0, {"good: 1501 frames, match, "}},
      {{"good", "good"},            0, {"good: 1501 frames, match", "good: 1501 frames, match"}},
      {{"good", "differs"},         1, {"good: 1501 frames, match", "differs: 1501 frames, MISMATCH at frame 720"}},
      {{"other", "good"},           1, {"other: refused: replay recorded by a build with other rules", "good: 1501 frames"}},
      {{"text", "missing"},         1, {"text: refused: not a replay file", "missing: refused: cannot read"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files[0] + " ... " + std::to_string(c.files.size()));
    Options o;
    o.mode = Mode::VerifyReplay;
    for (const std::string& f : c.files) o.replayFiles.push_back(f);
    // Clears the fake so the KitInit check below sees only this run.
    ResetFake();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunEntryPoint(o), c.exitCode);
    const std::string out = testing::internal::GetCapturedStdout();
    // Exactly one output line per file given, with nothing else printed.
    EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), '\n')), c.lines.size()) << out;
    // Each expected piece is searched for after the end of the previous match, so the lines must
    // appear in the listed order.
    size_t at = 0;
    for (const std::string& line : c.lines) {
      const size_t found = out.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << " in " << out;
      at = found + line.size();
    }
    // Every file played says how long it took.
    const size_t played =
        static_cast<size_t>(std::count_if(c.lines.begin(), c.lines.end(), [](const std::string& l) {
          return l.find(" frames") != std::string::npos;
        }));
    size_t timed = 0;
    // Counts lines ending in " ms". There must be one per played file and none for a refused one.
    for (size_t p = out.find(" ms\n"); p != std::string::npos; p = out.find(" ms\n", p + 1))
      ++timed;
    EXPECT_EQ(timed, played) << out;
    // No window for checking.
    EXPECT_TRUE(FakeCalls("KitInit").empty());
  }
}
}  // namespace
