// Records the reference sessions: scripted and seeded random device input,
// played through the whole program, stored with the state hash and the sounds
// of every pass.
//   record_reference OUT_FOLDER
// Regenerate only for a deliberate change of the game's behaviour, never to
// make a failing reference test pass.
#include <cstdio>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "tests/reference/reference_session.h"
#include "tests/support/input_rng.h"

namespace {
using reference::DeviceFrame;
using reference::Session;
using test_support::InputRng;
using namespace reference;

// Builds a session's input a pass at a time. `held` stays down under every
// frame until changed, as a player holding crouch would.
struct Script {
  Session s;
  uint8_t held = 0;

  void Frames(int n, uint8_t keys) {
    for (int i = 0; i < n; ++i) {
      DeviceFrame d;
      d.keys = static_cast<uint8_t>(held | keys);
      s.input.push_back(d);
    }
  }
  void Idle(int n) { Frames(n, 0); }
  // Down for one pass, then `after` passes of only what is held.
  void Tap(uint8_t keys, int after) {
    Frames(1, keys);
    Idle(after);
  }
  // A match starts on a title pass; its fighters are free 181 passes later.
  void StartMatch() {
    held = 0;
    Tap(kKeyA, 185);
  }
  // Presses every `gap` passes, `count` times.
  void Repeat(uint8_t keys, int count, int gap) {
    for (int i = 0; i < count; ++i) Tap(keys, gap - 1);
  }
};

Session Named(const char* name, uint32_t seed, int pads, int tracks) {
  Session s;
  s.name = name;
  s.seed = seed;
  s.pads = pads;
  s.tracks = tracks;
  return s;
}

// The title, starts by either player, held keys, R once and R held.
Session TitleAndBack() {
  Script t{Named("title_and_back", 1000, 0, 3)};
  t.Idle(100);
  t.Tap(kKeyA, 60);       // start; back during the round call
  t.Tap(kKeyR, 40);
  t.Frames(10, kKeyLeft);  // held: one start only
  t.Idle(250);
  t.Frames(6, kKeyR);      // held over passes: back once
  t.Idle(30);
  t.Frames(200, kKeyA);    // starts, then stays down into the fight: no punch
  t.Idle(1);
  t.Tap(kKeyA, 60);        // a fresh press punches
  t.Tap(kKeyR, 100);
  t.Tap(kKeyLeft, 200);
  t.Tap(kKeyR, 30);
  return t.s;
}

// Five White punches on a crouching Black.
void WhitePunchesOut(Script& t) {
  t.held = kKeyDown;
  t.Repeat(kKeyA, 5, 45);
  t.held = 0;
}

// Knock-outs of every kind, both winners, both match results.
Session KnockOuts() {
  Script t{Named("knockouts", 2000, 0, 0)};
  t.StartMatch();
  WhitePunchesOut(t);  // perfect
  t.Idle(315);
  t.held = kKeyDown;   // a sweep on White, then White wins: K.O.
  t.Tap(kKeyRight, 120);
  t.Repeat(kKeyA, 5, 45);
  t.held = 0;
  t.Idle(315);
  t.held = kKeyDown;  // White brought down to 20: great
  t.Repeat(kKeyRight, 4, 110);
  t.Tap(kKeyLeft, 60);
  t.Repeat(kKeyA, 5, 45);
  t.held = 0;
  t.Idle(315);
  t.held = kKeyS;  // Black punches a crouching White out
  t.Repeat(kKeyLeft, 5, 45);
  t.held = 0;
  t.Idle(315);
  for (int round = 0; round < 2; ++round) {
    WhitePunchesOut(t);
    t.Idle(315);
  }
  t.Idle(300);  // White wins the match; the title follows
  t.StartMatch();
  for (int round = 0; round < 5; ++round) {
    t.held = kKeyS;
    t.Repeat(kKeyLeft, 5, 45);
    t.held = 0;
    t.Idle(315);
  }
  t.Idle(300);
  return t.s;
}

// Both punch together five times: five trades, a double knock-out.
void DoubleKnockOut(Script& t) {
  t.Repeat(kKeyA | kKeyLeft, 5, 45);
  t.Idle(430);
}

// Three double knock-outs and an even time-up make 4-4; an even final round is a draw.
Session Draw() {
  Script t{Named("draw", 3000, 0, 2)};
  t.StartMatch();
  for (int i = 0; i < 3; ++i) DoubleKnockOut(t);
  t.Idle(2660);
  t.Idle(2840);
  t.Idle(300);
  return t.s;
}

// Uneven time-ups each way, then the final round decided by a knock-out.
Session FinalRound() {
  Script t{Named("final_round", 4000, 0, 1)};
  t.StartMatch();
  for (int i = 0; i < 3; ++i) DoubleKnockOut(t);
  t.held = kKeyDown;
  t.Tap(kKeyA, 2659);  // White ahead when time runs out
  t.held = 0;
  t.Idle(250);
  t.held = kKeyS;
  t.Tap(kKeyLeft, 2659);  // then Black
  t.held = 0;
  t.Idle(250);
  WhitePunchesOut(t);  // the final round
  t.Idle(700);
  return t.s;
}

// The buffer windows, counters, a follow-up, crouch changes and held keys.
Session Buffers() {
  Script t{Named("buffers", 5000, 0, 0)};
  t.StartMatch();
  t.Tap(kKeyA, 25);   // a press from frame 26 of a punch queues the next
  t.Tap(kKeyA, 120);
  t.Tap(kKeyA, 24);   // frame 25 is too early
  t.Tap(kKeyA, 120);
  t.Tap(kKeyA, 29);   // punch and kick together in the window: the kick
  t.Tap(kKeyA | kKeyD, 120);
  t.Tap(kKeyA, 27);   // the later press replaces the earlier
  t.Tap(kKeyD, 3);
  t.Tap(kKeyA, 150);
  t.Frames(100, kKeyA);  // held: one punch
  t.Idle(60);
  t.held = kKeyDown;  // a press in a reel's last ten frames
  t.Tap(kKeyA, 30);
  t.Tap(kKeyLeft, 150);
  t.held = 0;
  t.Tap(kKeyR, 30);   // fresh health
  t.StartMatch();
  t.Tap(kKeyRight, 3);  // White's punch meets Black's kick winding up: counter
  t.Tap(kKeyA, 150);
  t.Tap(kKeyD, 9);    // a counter kick, then a punch into the reel: follow-up
  t.Tap(kKeyLeft, 49);
  t.Tap(kKeyA, 150);
  t.Frames(3, kKeyS);  // crouch changes midway
  t.Frames(2, 0);
  t.Frames(20, kKeyS);
  t.Frames(1, 0);
  t.Frames(7, kKeyS);
  t.Idle(30);
  t.held = kKeyDown;  // low attacks guarded by a crouch, mid ones by a stand
  t.Tap(kKeyS | kKeyA, 100);
  t.Tap(kKeyS | kKeyD, 120);
  t.held = 0;
  t.Tap(kKeyD, 120);
  t.Tap(kKeyLeft, 60);  // both attack a frame apart
  t.Tap(kKeyA, 1);
  t.Tap(kKeyLeft, 150);
  return t.s;
}

constexpr uint8_t kWhiteKeys[3] = {kKeyS, kKeyA, kKeyD};
constexpr uint8_t kBlackKeys[3] = {kKeyDown, kKeyLeft, kKeyRight};
constexpr uint32_t kPressOdds[] = {400, 40, 6, 2};
constexpr int32_t kStick[][2] = {{0, 0},     {0, 1000},  {700, 720}, {-710, 710}, {1000, 0},
                                 {-1000, 0}, {0, -1000}, {999, 0},   {0, 999},    {-400, 950}};

void RandomPad(InputRng& rng, uint32_t odds, DeviceFrame& d, int pad, uint32_t* stick) {
  for (uint32_t k = 0; k < 4; ++k)
    if (rng.OneIn(odds * 2)) d.pad[pad] |= 0x10U << k;
  if (rng.OneIn(12)) *stick = static_cast<uint32_t>(rng.Next() % (sizeof kStick / sizeof kStick[0]));
  d.stickX[pad] = kStick[*stick][0];
  d.stickY[pad] = kStick[*stick][1];
}

// Random presses on the given scheme, the pace changing every 3000 passes.
Session Random(const char* name, uint32_t seed, int pads, int tracks, int frames) {
  Session s = Named(name, seed, pads, tracks);
  InputRng rng{0x5DEECE66DULL * seed + 11};
  uint8_t crouch = 0;
  uint32_t stick[2] = {};
  uint32_t odds = 40;
  for (int i = 0; i < frames; ++i) {
    if (i % 3000 == 0) odds = kPressOdds[rng.Next() % 4];
    DeviceFrame d;
    for (int p = 0; p < 2; ++p) {
      if (rng.OneIn(12)) crouch = static_cast<uint8_t>(crouch ^ (kWhiteKeys[0] << (p == 0 ? 0 : 3)));
      if (rng.OneIn(odds)) d.keys |= p == 0 ? kWhiteKeys[1] : kBlackKeys[1];
      if (rng.OneIn(odds)) d.keys |= p == 0 ? kWhiteKeys[2] : kBlackKeys[2];
      if (p < pads) RandomPad(rng, odds, d, p, &stick[p]);
    }
    d.keys |= crouch;
    if (rng.OneIn(2500)) d.keys |= kKeyR;
    s.input.push_back(d);
  }
  return s;
}

struct Coverage {
  int phases[6] = {};
  int reactions = 0, counters = 0, followUps = 0, trades = 0, queued = 0;
  GameState last{};
  bool first = true;

  void See(const GameState& g) {
    if (!first && g.inMatch == 1 && last.inMatch == 1) {
      if (g.match.phase != last.match.phase) ++phases[static_cast<int>(g.match.phase)];
      const bool w = Reacted(last.white, g.white);
      const bool b = Reacted(last.black, g.black);
      trades += w && b;
      queued += g.white.queuedAction != -1 && last.white.queuedAction == -1;
      queued += g.black.queuedAction != -1 && last.black.queuedAction == -1;
    }
    last = g;
    first = false;
  }
  bool Reacted(const Fighter& before, const Fighter& after) {
    if (after.actionFrame != 0 || after.reelFrames == 0) return false;
    ++reactions;
    for (int32_t r : {32, 60, 44, 78}) counters += after.reelFrames == r;
    followUps += before.posture == Posture::Stunned && after.hp < before.hp;
    return true;
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_reference OUT_FOLDER\n");
    return 2;
  }
  std::vector<Session> sessions = {
      TitleAndBack(),
      KnockOuts(),
      Draw(),
      FinalRound(),
      Buffers(),
      Random("random_keyboard_busy", 6001, 0, 0, 6000),
      Random("random_keyboard", 6002, 0, 4, 7000),
      Random("random_one_pad", 6003, 1, 2, 7000),
      Random("random_one_pad_b", 6004, 1, 0, 6000),
      Random("random_two_pads", 6005, 2, 5, 7000),
      Random("random_two_pads_b", 6006, 2, 1, 6000),
  };
  size_t total = 0;
  for (Session& s : sessions) {
    Coverage c;
    std::string error;
    if (!reference::Play(s, &error, [&c](const GameState& g) { c.See(g); })) {
      std::fprintf(stderr, "%s: %s\n", s.name.c_str(), error.c_str());
      return 1;
    }
    const std::string path = std::string(argv[1]) + "/" + s.name + ".ref.gz";
    if (!reference::Save(s, path, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    total += s.input.size();
    std::printf(
        "%-22s %6zu passes  combat %d ko %d double %d timeup %d over %d  reactions %d counters %d "
        "follow-ups %d trades %d queued %d\n",
        s.name.c_str(), s.input.size(), c.phases[1], c.phases[2], c.phases[3], c.phases[4],
        c.phases[5], c.reactions, c.counters, c.followUps, c.trades, c.queued);
  }
  std::printf("%zu sessions, %zu passes\n", sessions.size(), total);
  return 0;
}
