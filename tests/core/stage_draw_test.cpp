/*
 * Checks that stage art loads into a fixed table of slots, four per stage, and draws each stage's
 * scrolled layers. Each test starts from a reset fake platform and an empty table, and frees the
 * layers at the end. Tests read results back from the fake's call log as strings such as
 * "DrawImage(x,0,handle,transparent)". The fake hands out handles from 1 in load order, so a
 * handle reveals which file was loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/stage.h"
#include "platform/fake/fake_kit.h"

namespace {
// A fresh recording platform and an empty layer table for every test.
class StageTest : public ::testing::Test {
 protected:
  MatchState match{};
  void SetUp() override {
    ResetFake();
    stageLayers = StageLayers{};
  }
  void TearDown() override { FreeStageLayers(); }
};
class StageLoad : public StageTest {};
class StageDraw : public StageTest {};

// Builds the log line the fake records for one draw at (x, 0), so expected draw lists can be
// written by x, handle and transparency.
std::string Draw(int x, KitHandle h, int transparent) {
  return "DrawImage(" + std::to_string(x) + ",0," + std::to_string(h) + "," +
         std::to_string(transparent) + ")";
}
}  // namespace

TEST_F(StageLoad, Loads28FilesInSlotOrderAndLeavesAbsentLayersEmpty) {
  LoadStageLayers();
  const std::vector<std::string> loads = FakeCalls("LoadImageFile");
  ASSERT_EQ(loads.size(), 28U);
  EXPECT_EQ(loads.front(), "LoadImageFile(image/stage/sabaku_layer0.png,0)=1");
  EXPECT_EQ(loads[16], "LoadImageFile(image/stage/mori_layer1.png,0)=17");
  EXPECT_EQ(loads[22], "LoadImageFile(image/stage/iwayama_layer1.png,0)=23");
  EXPECT_EQ(loads[23], "LoadImageFile(image/stage/iwayama_layer3.png,0)=24");
  EXPECT_EQ(loads.back(), "LoadImageFile(image/stage/hoshizora_layer3.png,0)=28");
  // Slots with no file stay -1; each of slots 16, 20, 24 and 26 is a stage's first slot.
  for (int slot : {16, 20, 24, 26}) EXPECT_EQ(stageLayers.slots[slot], -1) << slot;
  // Every slot from 32 up holds -1 after loading.
  for (int slot = 32; slot < kStageSlots; ++slot) EXPECT_EQ(stageLayers.slots[slot], -1) << slot;
  // Slot 25 gets handle 23 because slot 24 has no file. The 23rd load fills slot 25 and the 24th
  // fills slot 27.
  EXPECT_EQ(stageLayers.slots[25], 23);
  EXPECT_EQ(stageLayers.slots[31], 28);

  FreeStageLayers();
  EXPECT_EQ(FakeCalls("DeleteImage").size(), 28U);
  EXPECT_TRUE(Fake().liveHandles.empty());
}

TEST(StageLayerOffset, TruncatesTheScaledScrollAndWrapsAt640) {
  struct Case {
    double scroll;
    int32_t layer1, layer2, layer3;
  };
  // clang-format off
  const Case cases[] = {
    { 0.0,                 0,   0,   0 },
    { 639.9499999992549,   639, 639, 639 },  // products 639.9.., 1919.8.., 6399.4..
    { 640.0,               0,   0,   0 },
    { 100.5,               100, 301, 365 },  // 301.5 and 1005 truncated, then mod 640
    { 0.09999,             0,   0,   0 },    // 0.99990 stays 0 for layer 3
    { 0.1,                 0,   0,   1 },
  };
  // clang-format on
  for (const Case& c : cases) {
    // Going by the expected values, the layer number picks a scale of 1, 3 or 10. For scroll
    // 100.5, layer 3 gives 1005, and 1005 mod 640 = 365.
    EXPECT_EQ(LayerOffset(c.scroll, 1), c.layer1) << c.scroll;
    EXPECT_EQ(LayerOffset(c.scroll, 2), c.layer2) << c.scroll;
    EXPECT_EQ(LayerOffset(c.scroll, 3), c.layer3) << c.scroll;
  }
}

TEST_F(StageDraw, DrawsBackdropOpaqueThenTwoCopiesOfEachScrolledLayer) {
  LoadStageLayers();
  match.stage = 1;  // handles 5..8
  match.scroll = 639.9499999992549;
  Fake().log.clear();
  // Stage 1 uses slots 4 to 7. The backdrop is drawn once, opaque, at x 0. Each layer is drawn
  // transparent twice: once at offset - 640 and once at offset. With offset 639 that is x -1 and x
  // 639, so the two copies join with no gap.
  DrawStageBackground(match);
  const std::vector<std::string> expected = {
      Draw(0, 5, 0),   Draw(-1, 6, 1), Draw(639, 6, 1), Draw(-1, 7, 1),
      Draw(639, 7, 1), Draw(-1, 8, 1), Draw(639, 8, 1),
  };
  EXPECT_EQ(Fake().log, expected);

  Fake().log.clear();
  match.scroll = 0.0;
  DrawStageBackground(match);
  const std::vector<std::string> atZero = FakeCalls("DrawImage");
  // A scroll of 640 wraps to offset 0, so it must draw exactly what scroll 0 drew.
  match.scroll = 640.0;
  Fake().log.clear();
  DrawStageBackground(match);
  EXPECT_EQ(FakeCalls("DrawImage"), atZero);
  EXPECT_EQ(atZero[1], Draw(-640, 6, 1));
  EXPECT_EQ(atZero[2], Draw(0, 6, 1));
}

TEST_F(StageDraw, StageSixDrawsOnlyLayersOneAndThree) {
  LoadStageLayers();
  match.stage = 6;
  Fake().log.clear();
  DrawStageBackground(match);
  std::vector<std::string> drawn;
  // Calls with a handle of -1 are dropped. Stage 6's empty slots 24 and 26 then do not count,
  // whether or not the draw code skips them.
  for (const std::string& call : FakeCalls("DrawImage"))
    if (call.find(",-1,") == std::string::npos) drawn.push_back(call);
  const KitHandle layer1 = stageLayers.slots[25];
  const KitHandle layer3 = stageLayers.slots[27];
  const std::vector<std::string> expected = {Draw(-640, layer1, 1), Draw(0, layer1, 1),
                                             Draw(-640, layer3, 1), Draw(0, layer3, 1)};
  EXPECT_EQ(drawn, expected);
}
