#include "match/scroll.h"

#include "common/types.h"

namespace {
// How far White's action moves the background each frame; Black moves it the
// opposite way. Attacks carry the view toward the opponent, guards and reels
// away from it. The amounts are single-precision numbers widened to double:
// the truncated layer offsets depend on every last bit of the sum.
constexpr double Amount(float f) { return static_cast<double>(f); }

// clang-format off
constexpr double kWhiteScroll[] = {
  /* Tachi             */  0.0,
  /* TochuUp           */  0.0,
  /* Shagami           */  0.0,
  /* TochuDown         */  0.0,
  /* Blow              */ -Amount(0.05f),
  /* Assult            */ -Amount(0.1f),
  /* LowKick           */ -Amount(0.02f),
  /* Sweep             */ -Amount(0.05f),
  /* ChuudanJakuGuard  */  Amount(0.01f),
  /* ChuudanKyouGuard  */  Amount(0.02f),
  /* GedanGuard        */  Amount(0.01f),
  /* ChuudanJakuYarare */  Amount(0.02f),
  /* ChuudanChuuYarare */  Amount(0.04f),
  /* ChuudanKyouYarare */  Amount(0.06f),
  /* GedanJakuYarare   */  0.0,
  /* GedanChuuYarare   */  Amount(0.01f),
  /* GedanKyouYarare   */  0.0,
  /* KO                */  0.0,
};
// clang-format on
static_assert(sizeof kWhiteScroll / sizeof kWhiteScroll[0] == kFighterActionCount);

constexpr double kScrollWidth = 640.0;
}  // namespace

void ScrollBackground(const Fighter& fighter, double& scroll) {
  const auto action = static_cast<int32_t>(fighter.action);
  if (action < 0 || action >= kFighterActionCount) return;
  double delta = kWhiteScroll[action];
  if (delta == 0.0) return;
  if (fighter.playerId != kWhitePlayer) delta = -delta;
  scroll += delta;
  if (scroll < 0.0)
    scroll += kScrollWidth;
  else if (scroll > kScrollWidth)
    scroll -= kScrollWidth;
}
