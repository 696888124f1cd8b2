/*
 * Checks the fighters' pictures through the fake platform's call log. SpriteSlotFor picks a
 * picture slot from the action, the frame and the reel length. LoadFighterSprites fills 52 slots
 * in table order with image handles, and FreeFighterSprites deletes them. DrawFighter draws the
 * handle for the current slot with each side's brightness and then resets the draw settings.
 * StartTest clears the fake and the global fighterSprites, so each test starts with nothing
 * loaded.
 */
#include "fighter/sprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_kit.h"

namespace {
using A = FighterAction;

// An inclusive frame range of one action that shows one slot. For the guard and hit actions, the
// last range ends at reelFrames − 1; ChuudanJakuGuard with R 23, for example, covers frames 0 to
// 22.
struct SlotRange {
  FighterAction action;
  int32_t reelFrames;
  int32_t from;  // first actionFrame of the range
  int32_t to;    // last actionFrame of the range
  int32_t slot;
};

// clang-format off
const SlotRange kRanges[] = {
  // action                R   from  to   slot
  { A::Tachi,              0,  -1,   14,  1 },
  { A::Tachi,              0,  15,   29,  0 },
  { A::Tachi,              0,  30,   44,  1 },
  { A::Shagami,            0,  -1,   14,  3 },
  { A::Shagami,            0,  15,   29,  2 },
  { A::TochuUp,            0,  0,    4,   4 },
  { A::TochuDown,          0,  0,    4,   4 },
  { A::Blow,               0,  0,    9,   5 },
  { A::Blow,               0,  10,   25,  6 },
  { A::Blow,               0,  26,   35,  7 },
  { A::Assult,             0,  0,    8,   8 },
  { A::Assult,             0,  9,    17,  9 },
  { A::Assult,             0,  18,   29,  10 },
  { A::Assult,             0,  30,   42,  11 },
  { A::Assult,             0,  43,   55,  12 },
  { A::Assult,             0,  56,   65,  13 },
  { A::LowKick,            0,  0,    9,   14 },
  { A::LowKick,            0,  10,   37,  15 },
  { A::LowKick,            0,  38,   47,  16 },
  { A::Sweep,              0,  0,    7,   17 },
  { A::Sweep,              0,  8,    15,  18 },
  { A::Sweep,              0,  16,   23,  19 },
  { A::Sweep,              0,  24,   51,  20 },
  { A::Sweep,              0,  52,   79,  21 },
  { A::Sweep,              0,  80,   89,  22 },
  { A::ChuudanJakuGuard,   23, 0,    12,  23 },
  { A::ChuudanJakuGuard,   23, 13,   22,  24 },
  { A::ChuudanKyouGuard,   51, 0,    12,  25 },
  { A::ChuudanKyouGuard,   51, 13,   26,  26 },
  { A::ChuudanKyouGuard,   51, 27,   40,  27 },
  { A::ChuudanKyouGuard,   51, 41,   50,  28 },
  { A::GedanGuard,         26, 0,    15,  29 },
  { A::GedanGuard,         26, 16,   25,  30 },
  { A::ChuudanJakuYarare,  29, 0,    18,  31 },
  { A::ChuudanJakuYarare,  29, 19,   28,  32 },
  { A::ChuudanChuuYarare,  57, 0,    46,  33 },
  { A::ChuudanChuuYarare,  57, 47,   56,  34 },
  { A::ChuudanKyouYarare,  60, 0,    24,  35 },
  { A::ChuudanKyouYarare,  60, 25,   49,  36 },
  { A::ChuudanKyouYarare,  60, 50,   59,  37 },
  { A::GedanJakuYarare,    41, 0,    30,  38 },
  { A::GedanJakuYarare,    41, 31,   40,  39 },
  { A::GedanChuuYarare,    72, 0,    30,  40 },
  { A::GedanChuuYarare,    72, 31,   61,  41 },
  { A::GedanChuuYarare,    72, 62,   71,  42 },
  { A::GedanKyouYarare,    78, 0,    21,  43 },
  { A::GedanKyouYarare,    78, 22,   44,  44 },
  { A::GedanKyouYarare,    78, 45,   67,  45 },
  { A::GedanKyouYarare,    78, 68,   77,  46 },
  { A::KO,                 0,  0,    9,   47 },
  { A::KO,                 0,  10,   19,  48 },
  { A::KO,                 0,  20,   29,  49 },
  { A::KO,                 0,  30,   39,  50 },
  { A::KO,                 0,  40,   400, 51 },
};
// clang-format on

void StartTest() {
  // Drops the handles and log left by an earlier test.
  ResetFake();
  fighterSprites = FighterSprites{};
}

// Starts from a zeroed Fighter and sets only what the sprite code is tested on.
Fighter MakeFighter(int8_t playerId, FighterAction action, int32_t frame, int32_t reel = 0) {
  Fighter f{};
  f.playerId = playerId;
  f.action = action;
  f.actionFrame = frame;
  f.reelFrames = reel;
  return f;
}
}  // namespace

// Checks every frame of every range, both ends included.
TEST(SpriteSlot, EveryFrameOfEachRangeShowsItsPicture) {
  for (const SlotRange& r : kRanges)
    for (int32_t f = r.from; f <= r.to; ++f)
      ASSERT_EQ(SpriteSlotFor(r.action, f, r.reelFrames), r.slot)
          << "action " << static_cast<int>(r.action) << " frame " << f << " R " << r.reelFrames;
}

// Goes past the table, from frame −1 to 120 and reel 0 to 98. The slot must stay within the
// action's own first and last slot. No action reaches a slot above 51.
TEST(SpriteSlot, NeverSelectsTheUnusedSlotsOrAnotherActionsPictures) {
  // First and last slot of each action's own pictures.
  const int32_t own[kFighterActionCount][2] = {
      {0, 1},   {4, 4},   {2, 3},   {4, 4},   {5, 7},   {8, 13},  {14, 16}, {17, 22}, {23, 24},
      {25, 28}, {29, 30}, {31, 32}, {33, 34}, {35, 37}, {38, 39}, {40, 42}, {43, 46}, {47, 51}};
  // Rows of own are indexed by the action's enum value, so their order follows the enum, not the
  // table above.
  for (int a = 0; a < kFighterActionCount; ++a)
    for (int32_t reel = 0; reel <= 100; reel += 7)
      for (int32_t f = -1; f <= 120; ++f) {
        const int32_t slot = SpriteSlotFor(static_cast<FighterAction>(a), f, reel);
        ASSERT_GE(slot, own[a][0]) << a << " " << f << " " << reel;
        ASSERT_LE(slot, own[a][1]) << a << " " << f << " " << reel;
      }
}

TEST(SpriteSlot, AnActionOutsideTheTableHasNoPicture) {
  // Values outside the action enum give −1, the same value as an empty slot.
  EXPECT_EQ(SpriteSlotFor(static_cast<FighterAction>(18), 0, 0), -1);
  EXPECT_EQ(SpriteSlotFor(static_cast<FighterAction>(-1), 0, 0), -1);
}

// The fake gives out handles 1, 2, 3… in order, and a missing file uses no handle. Slot 19 gets
// handle 20, Sweep4 in slot 20 gets −1, and slot 21 gets 21 instead of 22. The handle shows in the
// log after the "=".
TEST(FighterSpritesLoad, LoadsThe52FilesInSlotOrderAndLeavesTheRestEmpty) {
  StartTest();
  Fake().missingFiles = {"image/player/Sweep4.png"};
  LoadFighterSprites();
  const std::vector<std::string> loads = FakeCalls("LoadImageFile");
  ASSERT_EQ(loads.size(), 52U);
  EXPECT_EQ(loads[0], "LoadImageFile(image/player/Tachi0.png,0)=1");
  EXPECT_EQ(loads[4], "LoadImageFile(image/player/Tochu1.png,0)=5");
  EXPECT_EQ(loads[13], "LoadImageFile(image/player/Assult6.png,0)=14");
  EXPECT_EQ(loads[20], "LoadImageFile(image/player/Sweep4.png,0)=-1");
  EXPECT_EQ(loads[28], "LoadImageFile(image/player/ChuudanKyouGuard4.png,0)=28");
  EXPECT_EQ(loads[46], "LoadImageFile(image/player/GedanKyouYarare4.png,0)=46");
  EXPECT_EQ(loads[51], "LoadImageFile(image/player/KO5.png,0)=51");
  EXPECT_EQ(fighterSprites.slots[19], 20);
  EXPECT_EQ(fighterSprites.slots[20], -1);
  EXPECT_EQ(fighterSprites.slots[21], 21);
  for (int slot = 52; slot < kSpriteSlots; ++slot) EXPECT_EQ(fighterSprites.slots[slot], -1);
}

// Two files are missing, so 50 are loaded and 50 deleted. The second free deletes nothing, so
// freeing must also empty the slots.
TEST(FighterSpritesLoad, FreeDeletesEachLoadedImageOnceAndSkipsMissingOnes) {
  StartTest();
  Fake().missingFiles = {"image/player/Tachi0.png", "image/player/KO5.png"};
  LoadFighterSprites();
  FreeFighterSprites();
  EXPECT_EQ(FakeCalls("DeleteImage").size(), 50U);
  EXPECT_TRUE(Fake().liveHandles.empty());
  FreeFighterSprites();  // nothing left to free: no second delete
  EXPECT_EQ(FakeCalls("DeleteImage").size(), 50U);
}

// The log is cleared after loading, so only the draw calls are compared. Blow frame 12 is slot 6
// with handle 7, and Sweep frame 30 is slot 20 with handle 21. White is drawn at 110 with
// brightness 192. Black is drawn mirrored at 230 with brightness 128. Each draw resets blend and
// brightness afterwards.
TEST(DrawFighterCalls, WhiteAndBlackVariantsLeaveBrightnessAndBlendNeutral) {
  StartTest();
  LoadFighterSprites();
  Fake().log.clear();
  DrawFighter(MakeFighter(1, A::Blow, 12));
  DrawFighter(MakeFighter(2, A::Sweep, 30));
  const std::vector<std::string> expected = {
      "SetDrawBrightness(192,192,192)",
      "DrawImage(110,120,7,1)",
      "SetBlendMode(0,255)",
      "SetDrawBrightness(255,255,255)",
      "SetDrawBrightness(128,128,128)",
      "DrawImageMirrored(230,120,21,1)",
      "SetBlendMode(0,255)",
      "SetDrawBrightness(255,255,255)",
  };
  EXPECT_EQ(Fake().log, expected);
}

// Blow2.png is slot 6, which covers Blow frames 10 to 25. On exactly those frames the draw still
// happens, with handle −1.
TEST(DrawFighterCalls, MissingPictureHidesTheFighterExactlyOnTheFramesItWouldShow) {
  StartTest();
  Fake().missingFiles = {"image/player/Blow2.png"};
  LoadFighterSprites();
  for (int32_t f = 0; f <= 35; ++f) {
    Fake().log.clear();
    DrawFighter(MakeFighter(1, A::Blow, f));
    const std::vector<std::string> draws = FakeCalls("DrawImage");
    ASSERT_EQ(draws.size(), 1U);
    const bool hidden = draws[0] == "DrawImage(110,120,-1,1)";
    EXPECT_EQ(hidden, f >= 10 && f <= 25) << "frame " << f << ": " << draws[0];
    // Brightness is restored whether or not anything was drawn.
    EXPECT_EQ(Fake().log.back(), "SetDrawBrightness(255,255,255)");
  }
}

// A fresh FighterSprites holds −1 handles, and DrawFighter still makes its draw call with −1.
TEST(DrawFighterCalls, BeforeLoadingNothingValidIsDrawn) {
  StartTest();
  DrawFighter(MakeFighter(1, A::Tachi, 0));
  EXPECT_EQ(FakeCalls("DrawImage"), std::vector<std::string>{"DrawImage(110,120,-1,1)"});
}
