/*
 * Draws one match frame: the stage, both fighters, then the health bars, clock, win counters and
 * the phase's announcement, each painted over the last. The announcement uses the same
 * IsFinalRound and KnockOutKindFor as the call-outs, so the picture and the sound agree. The small
 * helpers give the sizes, positions and colours the drawing uses.
 */
#include "match/hud.h"

#include "common/fonts.h"
#include "fighter/sprites.h"
#include "match/stage.h"
#include "platform/platform.h"

namespace {
constexpr int kAnnounceY = 200;

struct KnockOutRow {
  const char* text;
  int x;
  Colour colour;
};

// clang-format off
constexpr KnockOutRow kKnockOutRows[] = {
  //  text       x    colour
  { "PERFECT",  180, kYellow     },  // Perfect
  { "K.O.",     260, kWhite      },  // KnockedOut
  { "GREAT",    210, kLightGreen },  // Great
};
// clang-format on
static_assert(sizeof kKnockOutRows / sizeof kKnockOutRows[0] == 3);

void DrawHealthBars(const Fighter& w, const Fighter& b) {
  FillBox(8, 8, 262, 47, kBlack, 1);
  // The trail is drawn first and current health over it, so red shows only where the trail is
  // longer. White's bars grow leftward from x 260, Black's rightward from x 380.
  FillBox(260 - HealthBarWidth(w.hpTrail), 10, 260, 45, kLightRed, 1);
  FillBox(260 - HealthBarWidth(w.hp), 10, 260, 45, kLightGreen, 1);
  FillBox(378, 8, 632, 47, kBlack, 1);
  FillBox(380, 10, 380 + HealthBarWidth(b.hpTrail), 45, kLightRed, 1);
  FillBox(380, 10, 380 + HealthBarWidth(b.hp), 45, kLightGreen, 1);
}

void DrawRoundClock(const MatchState& m) {
  const int32_t seconds = ClockSeconds(m.timeLeft);
  DrawFormattedText(ClockX(seconds), 10, ClockColour(seconds), fontLarge, "%d", seconds);
}

void DrawWinCounters(const MatchState& m) {
  DrawFormattedText(230, 50, WinCounterColour(m.whiteWins), fontMedium, "%d", m.whiteWins);
  DrawFormattedText(390, 50, WinCounterColour(m.blackWins), fontMedium, "%d", m.blackWins);
}

void AnnounceRoundIntro(const MatchState& m) {
  const int32_t f = m.phaseFrame;
  // Phase frames 60 to 89 and 130 to 139 show nothing; FIGHT! shows from the fight call frame to
  // frame 179.
  if (f >= 0 && f < 60) {
    if (IsFinalRound(m))
      DrawFormattedText(100, kAnnounceY, kLightGreen, fontLarge, "FINAL ROUND");
    else
      DrawFormattedText(170, kAnnounceY, kWhite, fontLarge, "ROUND %d", m.round);
  } else if (f >= 90 && f < 130) {
    DrawFormattedText(210, kAnnounceY, kWhite, fontLarge, "READY");
  } else if (f >= kFightCallFrame && f < 180) {
    DrawFormattedText(190, kAnnounceY, kYellow, fontLarge, "FIGHT!");
  }
}

void AnnounceKnockOut(const GameState& s) {
  const KnockOutRow& row = kKnockOutRows[static_cast<int>(KnockOutKindFor(s.white.hp, s.black.hp))];
  DrawTextWithFont(row.x, kAnnounceY, row.text, row.colour, fontLarge, kBlack, 0);
}

void AnnounceDoubleKnockOut() {
  DrawTextWithFont(100, kAnnounceY, "DOUBLE K.O.", kLightGreen, fontLarge, kBlack, 0);
}

void AnnounceTimeUp(const GameState& s) {
  DrawTextWithFont(180, kAnnounceY, "TIME UP", kLightGreen, fontLarge, kBlack, 0);
  const int32_t w = s.white.hp;
  const int32_t b = s.black.hp;
  // On a tie both percentages are drawn in red.
  DrawFormattedText(150, 100, w >= b ? kRed : kWhite, fontMedium, "%3d %%", TimeUpPercent(w));
  DrawFormattedText(390, 100, b >= w ? kRed : kWhite, fontMedium, "%3d %%", TimeUpPercent(b));
}

void AnnounceMatchOver(const MatchState& m) {
  const bool white = m.whiteWins >= kWinsForMatch;
  const bool black = m.blackWins >= kWinsForMatch;
  // Both players at the needed wins gives DRAW; with neither, nothing is drawn.
  if (white && black)
    DrawTextWithFont(240, kAnnounceY, "DRAW", kLightGreen, fontLarge, kBlack, 0);
  else if (white)
    DrawTextWithFont(145, kAnnounceY, "WHITE WIN", kWhite, fontLarge, kBlack, 0);
  else if (black)
    DrawTextWithFont(145, kAnnounceY, "BLACK WIN", kDarkGrey, fontLarge, kBlack, 0);
}

void Announce(const GameState& s) {
  const MatchState& m = s.match;
  switch (m.phase) {
    case MatchPhase::RoundIntro: AnnounceRoundIntro(m); break;
    case MatchPhase::Combat: break;
    case MatchPhase::KnockOut: AnnounceKnockOut(s); break;
    case MatchPhase::DoubleKnockOut: AnnounceDoubleKnockOut(); break;
    case MatchPhase::TimeUp: AnnounceTimeUp(s); break;
    case MatchPhase::MatchOver: AnnounceMatchOver(m); break;
  }
}
}  // namespace

int32_t HealthBarWidth(int32_t health) {
  // Out-of-range health must not turn a bar inside out over its frame.
  const int32_t h = health < 0 ? 0 : health > kFullHealth ? kFullHealth : health;
  // Scales to 0 to 250 pixels and truncates: half of full health gives 125, more than full gives
  // 250, and below zero gives 0.
  return static_cast<int32_t>(h / static_cast<double>(kFullHealth) * 250.0);
}

// Rounds up to whole seconds of 60 frames: 61 frames left shows 2, 60 shows 1, and 0 shows 0.
int32_t ClockSeconds(int32_t timeLeft) { return (timeLeft + 59) / 60; }

// Two-digit counts start further left: 10 is drawn at x 277, 9 at 300.
int32_t ClockX(int32_t seconds) { return seconds >= 10 ? 277 : 300; }

// The clock turns red at 10 seconds and below.
Colour ClockColour(int32_t seconds) { return seconds >= 11 ? kWhite : kRed; }

// A counter turns red once its player is one win from the match.
Colour WinCounterColour(int32_t wins) { return wins >= kWinsForMatch - 1 ? kRed : kWhite; }

int32_t TimeUpPercent(int32_t health) {
  // Truncates toward zero, so health just short of full reads 99.
  return static_cast<int32_t>(health / static_cast<double>(kFullHealth) * 100.0);
}

void DrawMatch(const GameState& s) {
  DrawStageBackground(s.match);
  DrawFighter(s.white);
  DrawFighter(s.black);
  DrawHealthBars(s.white, s.black);
  DrawRoundClock(s.match);
  DrawWinCounters(s.match);
  Announce(s);
}
