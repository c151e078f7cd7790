// Which stage drawings a schematic gets, and with which arguments.
#include "createSchematics/detail/drawing_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korvelin::TextTable;
using korvelin::detail::Drawing;
using korvelin::detail::DrawingCall;
using korvelin::detail::kicadDrawings;
using korvelin::detail::spiceDrawings;
using korvelin::detail::TextRow;

// Entry r of the table: its index r, then values that name their stage.
TextRow stage(int r) {
  const std::string s = std::to_string(r);
  return {s, "a" + s, "b" + s, "c" + s};
}

TextTable table(int rows) {
  TextTable t;
  for (int r = 0; r < rows; ++r) t.push_back(stage(r));
  return t;
}

TextRow values(int r) {
  const std::string s = std::to_string(r);
  return {"a" + s, "b" + s, "c" + s};
}

TextRow merged(int low, int high) {
  TextRow v = values(low);
  const TextRow h = values(high);
  v.insert(v.end(), h.begin(), h.end());
  return v;
}

TEST(KicadDrawings, OddLowpassFlagsOnlyTheFirstStage) {
  EXPECT_EQ(kicadDrawings("sk", "lp", table(1), 1),
            (std::vector<DrawingCall>{{Drawing::active_stage, "lp", stage(0), 0, 1, 0}}));
  EXPECT_EQ(kicadDrawings("mfb", "hp", table(3), 5),
            (std::vector<DrawingCall>{{Drawing::active_stage, "hp", stage(0), 0, 1, 0},
                                      {Drawing::active_stage, "hp", stage(1), 1, 0, 0},
                                      {Drawing::active_stage, "hp", stage(2), 2, 0, 0}}));
  EXPECT_EQ(kicadDrawings("sk", "lp", table(2), 4),
            (std::vector<DrawingCall>{{Drawing::active_stage, "lp", stage(0), 0, 0, 0},
                                      {Drawing::active_stage, "lp", stage(1), 1, 0, 0}}));
}

TEST(KicadDrawings, BandPassHalvesAsLowpassThenOffsetHighpass) {
  EXPECT_EQ(kicadDrawings("sk", "bp", table(4), 4),
            (std::vector<DrawingCall>{{Drawing::active_stage, "lp", stage(0), 0, 0, 0},
                                      {Drawing::active_stage, "lp", stage(1), 1, 0, 0},
                                      {Drawing::active_stage, "hp", stage(2), 2, 0, 1},
                                      {Drawing::active_stage, "hp", stage(3), 3, 0, 1}}));
}

TEST(KicadDrawings, BandStopPairsEachLowpassWithItsHighpass) {
  EXPECT_EQ(kicadDrawings("mfb", "bs", table(4), 4),
            (std::vector<DrawingCall>{{Drawing::active_bs, "bs", merged(0, 2), 0, 0, 0},
                                      {Drawing::active_bs, "bs", merged(1, 3), 1, 0, 0}}));
}

TEST(KicadDrawings, LadderIsOneDrawing) {
  for (const char* fclass : {"lp", "hp", "bp", "bs"})
    EXPECT_EQ(kicadDrawings("lum", fclass, table(2), 7),
              (std::vector<DrawingCall>{{Drawing::passive_stage, fclass, {}, 0, 0, 0}}));
}

TEST(SpiceDrawings, StagesGetTheirValuesWithoutIndex) {
  EXPECT_EQ(spiceDrawings("sk", "lp", table(2), 3),
            (std::vector<DrawingCall>{{Drawing::spice_sk, "lp", values(0), 0, 1, 0},
                                      {Drawing::spice_sk, "lp", values(1), 1, 0, 0}}));
  EXPECT_EQ(spiceDrawings("mfb", "hp", table(2), 3),
            (std::vector<DrawingCall>{{Drawing::spice_mfb, "hp", values(0), 0, 1, 0},
                                      {Drawing::spice_mfb, "hp", values(1), 1, 0, 0}}));
}

TEST(SpiceDrawings, BandPassOffsetOnlyForMultipleFeedback) {
  EXPECT_EQ(spiceDrawings("mfb", "bp", table(4), 4),
            (std::vector<DrawingCall>{{Drawing::spice_mfb, "lp", values(0), 0, 0, 0},
                                      {Drawing::spice_mfb, "lp", values(1), 1, 0, 0},
                                      {Drawing::spice_mfb, "hp", values(2), 2, 0, 2},
                                      {Drawing::spice_mfb, "hp", values(3), 3, 0, 2}}));
  EXPECT_EQ(spiceDrawings("sk", "bp", table(2), 2),
            (std::vector<DrawingCall>{{Drawing::spice_sk, "lp", values(0), 0, 0, 0},
                                      {Drawing::spice_sk, "hp", values(1), 1, 0, 0}}));
}

TEST(SpiceDrawings, BandStopMergesAndLadderIsOneDrawing) {
  EXPECT_EQ(spiceDrawings("sk", "bs", table(4), 4),
            (std::vector<DrawingCall>{{Drawing::spice_sk, "bs", merged(0, 2), 0, 0, 0},
                                      {Drawing::spice_sk, "bs", merged(1, 3), 1, 0, 0}}));
  EXPECT_EQ(spiceDrawings("lum", "bp", table(2), 6),
            (std::vector<DrawingCall>{{Drawing::spice_lum, "bp", {}, 0, 0, 0}}));
}

TEST(Drawings, RefuseShortTablesAndUnknownCodes) {
  EXPECT_ANY_THROW(kicadDrawings("sk", "lp", table(2), 5));
  EXPECT_ANY_THROW(kicadDrawings("sk", "bs", table(3), 4));
  EXPECT_ANY_THROW(spiceDrawings("mfb", "bp", table(3), 4));
  EXPECT_ANY_THROW(spiceDrawings("sk", "lp", TextTable{{}}, 2));
  EXPECT_ANY_THROW(kicadDrawings("rc", "lp", table(2), 2));
  EXPECT_ANY_THROW(spiceDrawings("sk", "ap", table(2), 2));
}

}  // namespace
