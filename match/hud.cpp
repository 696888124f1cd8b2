#include "match/hud.h"

#include "app/fonts.h"
#include "audio/sound_bank.h"
#include "common/game_state.h"
#include "fighter/sprites.h"
#include "match/stage.h"
#include "platform/platform.h"

namespace {
constexpr int kAnnounceY = 200;

enum class KnockOutKind : uint8_t { Perfect, KnockedOut, Great };

struct KnockOutRow {
  const char* text;
  int x;
  Colour colour;
  KitHandle SoundBank::*call;
};

// clang-format off
constexpr KnockOutRow kKnockOutRows[] = {
  //  text       x    colour        call-out
  { "PERFECT",  180, kYellow,      &SoundBank::perfect },  // Perfect
  { "K.O.",     260, kWhite,       &SoundBank::KO },       // KnockedOut
  { "GREAT",    210, kLightGreen,  &SoundBank::great },    // Great
};
// clang-format on
static_assert(sizeof kKnockOutRows / sizeof kKnockOutRows[0] == 3);

KnockOutKind KnockOutKindFor(int32_t whiteHp, int32_t blackHp) {
  if (whiteHp == kFullHealth || blackHp == kFullHealth) return KnockOutKind::Perfect;
  // The loser is at 0, so the sum is what the winner kept.
  if (whiteHp + blackHp > kFullHealth / 10) return KnockOutKind::KnockedOut;
  return KnockOutKind::Great;
}

void DrawHealthBars() {
  const Fighter& w = game.white;
  const Fighter& b = game.black;
  FillBox(8, 8, 262, 47, kBlack, 1);
  FillBox(260 - HealthBarWidth(w.hpTrail), 10, 260, 45, kLightRed, 1);
  FillBox(260 - HealthBarWidth(w.hp), 10, 260, 45, kLightGreen, 1);
  FillBox(378, 8, 632, 47, kBlack, 1);
  FillBox(380, 10, 380 + HealthBarWidth(b.hpTrail), 45, kLightRed, 1);
  FillBox(380, 10, 380 + HealthBarWidth(b.hp), 45, kLightGreen, 1);
}

void DrawRoundClock() {
  const int32_t seconds = ClockSeconds(game.match.timeLeft);
  DrawFormattedText(ClockX(seconds), 10, ClockColour(seconds), fontLarge, "%d", seconds);
}

void DrawWinCounters() {
  const MatchState& m = game.match;
  DrawFormattedText(230, 50, WinCounterColour(m.whiteWins), fontMedium, "%d", m.whiteWins);
  DrawFormattedText(390, 50, WinCounterColour(m.blackWins), fontMedium, "%d", m.blackWins);
}

void AnnounceRoundIntro(const MatchState& m) {
  const int32_t f = m.phaseFrame;
  if (f == 0) PlayEffect(RoundCallFor(m));
  if (f == 140) PlayEffect(soundBank.fight);
  if (f >= 0 && f < 60) {
    if (IsFinalRound(m))
      DrawFormattedText(100, kAnnounceY, kLightGreen, fontLarge, "FINAL ROUND");
    else
      DrawFormattedText(170, kAnnounceY, kWhite, fontLarge, "ROUND %d", m.round);
  } else if (f >= 90 && f < 130) {
    DrawFormattedText(210, kAnnounceY, kWhite, fontLarge, "READY");
  } else if (f >= 140 && f < 180) {
    DrawFormattedText(190, kAnnounceY, kYellow, fontLarge, "FIGHT!");
  }
}

void AnnounceKnockOut(const MatchState& m) {
  const KnockOutRow& row =
      kKnockOutRows[static_cast<int>(KnockOutKindFor(game.white.hp, game.black.hp))];
  DrawTextWithFont(row.x, kAnnounceY, row.text, row.colour, fontLarge, kBlack, 0);
  if (m.phaseFrame == 0) PlayEffect(soundBank.*row.call);
}

void AnnounceDoubleKnockOut(const MatchState& m) {
  DrawTextWithFont(100, kAnnounceY, "DOUBLE K.O.", kLightGreen, fontLarge, kBlack, 0);
  if (m.phaseFrame == 0) PlayEffect(soundBank.doubleKO);
}

void AnnounceTimeUp(const MatchState& m) {
  DrawTextWithFont(180, kAnnounceY, "TIME UP", kLightGreen, fontLarge, kBlack, 0);
  if (m.phaseFrame == 0) PlayEffect(soundBank.timeup);
  const int32_t w = game.white.hp;
  const int32_t b = game.black.hp;
  DrawFormattedText(150, 100, w >= b ? kRed : kWhite, fontMedium, "%3d %%", TimeUpPercent(w));
  DrawFormattedText(390, 100, b >= w ? kRed : kWhite, fontMedium, "%3d %%", TimeUpPercent(b));
}

void AnnounceMatchOver(const MatchState& m) {
  const bool white = m.whiteWins >= kWinsForMatch;
  const bool black = m.blackWins >= kWinsForMatch;
  if (white && black)
    DrawTextWithFont(240, kAnnounceY, "DRAW", kLightGreen, fontLarge, kBlack, 0);
  else if (white)
    DrawTextWithFont(145, kAnnounceY, "WHITE WIN", kWhite, fontLarge, kBlack, 0);
  else if (black)
    DrawTextWithFont(145, kAnnounceY, "BLACK WIN", kDarkGrey, fontLarge, kBlack, 0);
}

void Announce(const MatchState& m) {
  switch (m.phase) {
    case MatchPhase::RoundIntro: AnnounceRoundIntro(m); break;
    case MatchPhase::Combat: break;
    case MatchPhase::KnockOut: AnnounceKnockOut(m); break;
    case MatchPhase::DoubleKnockOut: AnnounceDoubleKnockOut(m); break;
    case MatchPhase::TimeUp: AnnounceTimeUp(m); break;
    case MatchPhase::MatchOver: AnnounceMatchOver(m); break;
  }
}
}  // namespace

int32_t HealthBarWidth(int32_t health) {
  // Out-of-range health must not turn a bar inside out over its frame.
  const int32_t h = health < 0 ? 0 : health > kFullHealth ? kFullHealth : health;
  return static_cast<int32_t>(h / static_cast<double>(kFullHealth) * 250.0);
}

int32_t ClockSeconds(int32_t timeLeft) { return (timeLeft + 59) / 60; }

int32_t ClockX(int32_t seconds) { return seconds >= 10 ? 277 : 300; }

Colour ClockColour(int32_t seconds) { return seconds >= 11 ? kWhite : kRed; }

Colour WinCounterColour(int32_t wins) { return wins >= kWinsForMatch - 1 ? kRed : kWhite; }

int32_t TimeUpPercent(int32_t health) {
  return static_cast<int32_t>(health / static_cast<double>(kFullHealth) * 100.0);
}

bool IsFinalRound(const MatchState& match) {
  return match.whiteWins == kWinsForMatch - 1 && match.blackWins == kWinsForMatch - 1;
}

KitHandle RoundCallFor(const MatchState& match) {
  if (IsFinalRound(match)) return soundBank.roundCall[0];
  if (match.round < 1 || match.round > 8) return kNoHandle;
  return soundBank.roundCall[match.round];
}

void DrawMatch() {
  DrawStageBackground();
  DrawFighter(game.white);
  DrawFighter(game.black);
  DrawHealthBars();
  DrawRoundClock();
  DrawWinCounters();
  Announce(game.match);
}
