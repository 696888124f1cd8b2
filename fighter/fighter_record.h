#pragma once
#include <cstdint>

// clang-format off
enum class FighterAction : int32_t {
  Tachi,              // standing
  TochuUp,            // rising from crouch
  Shagami,            // crouching
  TochuDown,          // sinking into a crouch
  Blow,               // standing punch
  Assult,             // standing kick
  LowKick,            // crouching punch control
  Sweep,              // crouching kick control
  ChuudanJakuGuard,   // guarding a Blow
  ChuudanKyouGuard,   // guarding an Assult
  GedanGuard,         // guarding a LowKick or Sweep
  ChuudanJakuYarare,  // light mid reel
  ChuudanChuuYarare,  // medium mid reel
  ChuudanKyouYarare,  // heavy mid reel
  GedanJakuYarare,    // light low reel
  GedanChuuYarare,    // medium low reel
  GedanKyouYarare,    // heavy low reel
  KO,                 // knocked out
};
// clang-format on
inline constexpr int kFighterActionCount = 18;

// What an attack arriving now meets.
enum class Posture : int32_t { Standing, Crouching, Recovery, Startup, Stunned };
inline constexpr int kPostureCount = 5;

// Attack number: the attack's action minus 4.
enum class AttackIndex : int32_t { Blow, Assult, LowKick, Sweep };
inline constexpr int kAttackCount = 4;
inline constexpr int32_t kNone = -1;

// The action numbers run in groups: stances, attacks, guards, reels, KO.
inline constexpr bool IsStance(FighterAction a) {
  return a == FighterAction::Tachi || a == FighterAction::TochuUp ||
         a == FighterAction::Shagami || a == FighterAction::TochuDown;
}
inline constexpr bool IsAttack(FighterAction a) {
  return a >= FighterAction::Blow && a <= FighterAction::Sweep;
}
inline constexpr bool IsGuard(FighterAction a) {
  return a >= FighterAction::ChuudanJakuGuard && a <= FighterAction::GedanGuard;
}
inline constexpr bool IsReel(FighterAction a) {
  return a >= FighterAction::ChuudanJakuYarare && a <= FighterAction::GedanKyouYarare;
}
// Only for an attack action.
inline constexpr AttackIndex AttackOf(FighterAction a) {
  return static_cast<AttackIndex>(static_cast<int32_t>(a) - static_cast<int32_t>(FighterAction::Blow));
}

struct Fighter {
  int8_t playerId;      // 1 White, 2 Black
  int32_t hp;           // 1800 at round start, exactly 0 when knocked out
  int32_t hpTrail;      // red trailing health, falls by 7 a frame
  FighterAction action;
  int32_t actionFrame;  // updates since the action was entered; -1 at round start
  int32_t pendingAttack;  // AttackIndex posted this frame, or -1
  Posture posture;
  int32_t reelFrames;     // length of the current guard or reel, else 0
  int32_t queuedAction;   // buffered attack action 4..7, or -1
};

inline constexpr int32_t kFullHealth = 1800;
