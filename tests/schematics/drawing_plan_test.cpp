// Which stage drawings a schematic gets, and with which arguments.
#include "createSchematics/detail/drawing_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using korvelin::BandStage;
using korvelin::TextTable;
using korvelin::detail::Drawing;
using korvelin::detail::DrawingCall;
using korvelin::detail::kicadDrawings;
using korvelin::detail::spiceDrawings;
using korvelin::detail::StagePlacement;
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

// A call without a placement: the stage sits in the one chain from SignalIn.
DrawingCall call(Drawing drawing, const std::string& fclass, const TextRow& v, int stage, int odd,
                 int offset) {
  return {drawing, fclass, v, stage, odd, offset, std::nullopt, false};
}

// A call placed in `cell` with its input label (empty when chained by wire).
DrawingCall placed(DrawingCall c, int cell, const std::string& input, bool start,
                   const std::string& side = "") {
  c.placement = StagePlacement{cell, input, start, side};
  return c;
}

TEST(KicadDrawings, OddLowpassFlagsOnlyTheFirstStage) {
  EXPECT_EQ(kicadDrawings("sk", "lp", table(1), 1),
            (std::vector<DrawingCall>{call(Drawing::active_stage, "lp", stage(0), 0, 1, 0)}));
  EXPECT_EQ(kicadDrawings("mfb", "hp", table(3), 5),
            (std::vector<DrawingCall>{call(Drawing::active_stage, "hp", stage(0), 0, 1, 0),
                                      call(Drawing::active_stage, "hp", stage(1), 1, 0, 0),
                                      call(Drawing::active_stage, "hp", stage(2), 2, 0, 0)}));
  EXPECT_EQ(kicadDrawings("sk", "lp", table(2), 4),
            (std::vector<DrawingCall>{call(Drawing::active_stage, "lp", stage(0), 0, 0, 0),
                                      call(Drawing::active_stage, "lp", stage(1), 1, 0, 0)}));
}

TEST(KicadDrawings, BandPassHalvesAsLowpassThenOffsetHighpass) {
  EXPECT_EQ(kicadDrawings("sk", "bp", table(4), 4),
            (std::vector<DrawingCall>{call(Drawing::active_stage, "lp", stage(0), 0, 0, 0),
                                      call(Drawing::active_stage, "lp", stage(1), 1, 0, 0),
                                      call(Drawing::active_stage, "hp", stage(2), 2, 0, 1),
                                      call(Drawing::active_stage, "hp", stage(3), 3, 0, 1)}));
}

// Two chains from SignalIn, the highpass one from the next row, and the
// summing stage (table row 2n) after it, fed by both chain outputs.
TEST(KicadDrawings, BandStopDrawsTwoChainsAndTheirSum) {
  EXPECT_EQ(
      kicadDrawings("mfb", "bs", table(5), 4),
      (std::vector<DrawingCall>{
          placed(call(Drawing::active_stage, "lp", stage(0), 0, 0, 0), 0, "SignalIn", true),
          placed(call(Drawing::active_stage, "lp", stage(1), 1, 0, 0), 1, "", false),
          placed(call(Drawing::active_stage, "hp", stage(2), 2, 0, 1), 3, "SignalIn", true),
          placed(call(Drawing::active_stage, "hp", stage(3), 3, 0, 1), 4, "", false),
          placed(call(Drawing::summing_stage, "sum", stage(4), 4, 0, 1), 5, "", false,
                 "OutStage1")}));
  // Order 8: the lowpass chain fills row 0 and wraps; the highpass chain
  // starts row 2 and the summing stage starts row 3 from a label.
  const auto calls = kicadDrawings("sk", "bs", table(9), 8);
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[3].placement, (StagePlacement{3, "OutStage2", false, ""}));
  EXPECT_EQ(calls[4].placement, (StagePlacement{6, "SignalIn", true, ""}));
  EXPECT_EQ(calls[8].placement, (StagePlacement{10, "", false, "OutStage3"}));
  EXPECT_EQ(calls[7].placement, (StagePlacement{9, "OutStage6", false, ""}));
}

TEST(KicadDrawings, LadderIsOneDrawing) {
  for (const char* fclass : {"lp", "hp", "bp", "bs"})
    EXPECT_EQ(kicadDrawings("lum", fclass, table(2), 7),
              (std::vector<DrawingCall>{call(Drawing::passive_stage, fclass, {}, 0, 0, 0)}));
}

TEST(SpiceDrawings, StagesGetTheirValuesWithoutIndex) {
  EXPECT_EQ(spiceDrawings("sk", "lp", table(2), 3),
            (std::vector<DrawingCall>{call(Drawing::spice_sk, "lp", values(0), 0, 1, 0),
                                      call(Drawing::spice_sk, "lp", values(1), 1, 0, 0)}));
  EXPECT_EQ(spiceDrawings("mfb", "hp", table(2), 3),
            (std::vector<DrawingCall>{call(Drawing::spice_mfb, "hp", values(0), 0, 1, 0),
                                      call(Drawing::spice_mfb, "hp", values(1), 1, 0, 0)}));
}

// The highpass half of a band design takes the KiCad drawing's offset in
// both topologies, so that both drawings name its parts alike.
TEST(SpiceDrawings, BandPassHighpassHalfTakesTheKicadOffset) {
  EXPECT_EQ(spiceDrawings("mfb", "bp", table(4), 4),
            (std::vector<DrawingCall>{call(Drawing::spice_mfb, "lp", values(0), 0, 0, 0),
                                      call(Drawing::spice_mfb, "lp", values(1), 1, 0, 0),
                                      call(Drawing::spice_mfb, "hp", values(2), 2, 0, 1),
                                      call(Drawing::spice_mfb, "hp", values(3), 3, 0, 1)}));
  EXPECT_EQ(spiceDrawings("sk", "bp", table(2), 2),
            (std::vector<DrawingCall>{call(Drawing::spice_sk, "lp", values(0), 0, 0, 0),
                                      call(Drawing::spice_sk, "hp", values(1), 1, 0, 1)}));
  for (const char* arch : {"sk", "mfb"}) {
    const auto kicad = kicadDrawings(arch, "bp", table(6), 6);
    const auto spice = spiceDrawings(arch, "bp", table(6), 6);
    ASSERT_EQ(kicad.size(), spice.size());
    for (std::size_t i = 0; i < kicad.size(); ++i)
      EXPECT_EQ(kicad[i].labeloffset, spice[i].labeloffset) << arch << " stage " << i;
  }
}

TEST(SpiceDrawings, BandStopChainsAndLadderIsOneDrawing) {
  EXPECT_EQ(
      spiceDrawings("sk", "bs", table(3), 2),
      (std::vector<DrawingCall>{
          placed(call(Drawing::spice_sk, "lp", values(0), 0, 0, 0), 0, "SignalIn", true),
          placed(call(Drawing::spice_sk, "hp", values(1), 1, 0, 1), 3, "SignalIn", true),
          placed(call(Drawing::spice_summing, "sum", values(2), 2, 0, 1), 4, "", false,
                 "OutStage0")}));
  EXPECT_EQ(spiceDrawings("mfb", "bs", table(5), 4)[2].labeloffset, 1);
  EXPECT_EQ(spiceDrawings("lum", "bp", table(2), 6),
            (std::vector<DrawingCall>{call(Drawing::spice_lum, "bp", {}, 0, 0, 0)}));
}

TEST(Drawings, RefuseShortTablesAndUnknownCodes) {
  EXPECT_ANY_THROW(kicadDrawings("sk", "lp", table(2), 5));
  EXPECT_ANY_THROW(kicadDrawings("sk", "bs", table(4), 4));  // no summing stage
  EXPECT_ANY_THROW(spiceDrawings("mfb", "bp", table(3), 4));
  EXPECT_ANY_THROW(spiceDrawings("sk", "lp", TextTable{{}}, 2));
  EXPECT_ANY_THROW(kicadDrawings("rc", "lp", table(2), 2));
  EXPECT_ANY_THROW(spiceDrawings("sk", "ap", table(2), 2));
}

// A band design realised as band sections: one chain from SignalIn whatever
// the class and the order, each row drawn as its own kind, the KiCad drawing
// with the whole row, the LTspice drawing without the index.
TEST(SectionDrawings, OneChainOfTheRowsKinds) {
  const std::vector<BandStage> kinds{BandStage::notch, BandStage::mfbBandpass,
                                     BandStage::loopBandpass};
  for (const char* arch : {"sk", "mfb"})
    for (const char* fclass : {"bp", "bs"}) {
      SCOPED_TRACE(std::string(arch) + " " + fclass);
      auto besideFeedback =
          placed(call(Drawing::loop_bandpass_stage, fclass, stage(2), 2, 0, 0), 2, "", false);
      besideFeedback.placement->onFeedbackColumn = true;
      EXPECT_EQ(
          kicadDrawings(arch, fclass, table(3), 7, false, 3, kinds),
          (std::vector<DrawingCall>{
              placed(call(Drawing::notch_stage, fclass, stage(0), 0, 0, 0), 0, "SignalIn", true),
              placed(call(Drawing::mfb_bandpass_stage, fclass, stage(1), 1, 0, 0), 1, "", false),
              besideFeedback}))
          << "the order and the notch flag are not what counts the stages";
      EXPECT_EQ(
          spiceDrawings(arch, fclass, table(3), 2, true, kinds),
          (std::vector<DrawingCall>{
              placed(call(Drawing::spice_notch, fclass, values(0), 0, 0, 0), 0, "SignalIn", true),
              placed(call(Drawing::spice_mfb_bandpass, fclass, values(1), 1, 0, 0), 1, "", false),
              placed(call(Drawing::spice_loop_bandpass, fclass, values(2), 2, 0, 0), 2, "",
                     false)}));
    }
}

// The KiCad multiple-feedback wiring runs its output column on through the
// next cell's input point: a stage beside it is told so, a stage that starts
// the next row (fed by its label) is not.
TEST(SectionDrawings, StageBesideAFeedbackStageKnowsItsInputLiesOnTheColumn) {
  const std::vector<BandStage> kinds{BandStage::mfbBandpass, BandStage::loopBandpass,
                                     BandStage::mfbBandpass, BandStage::notch,
                                     BandStage::mfbBandpass, BandStage::mfbBandpass};
  const auto calls = kicadDrawings("mfb", "bp", table(6), 6, false, 3, kinds);
  ASSERT_EQ(calls.size(), 6u);
  std::vector<bool> beside;
  std::vector<std::string> inputs;
  for (const auto& c : calls) {
    ASSERT_TRUE(c.placement);
    beside.push_back(c.placement->onFeedbackColumn);
    inputs.push_back(c.placement->input);
  }
  EXPECT_EQ(beside, (std::vector<bool>{false, true, false, false, false, true}));
  EXPECT_EQ(inputs, (std::vector<std::string>{"SignalIn", "", "", "OutStage2", "", ""}));
  for (const auto& c : spiceDrawings("mfb", "bp", table(6), 6, false, kinds))
    EXPECT_FALSE(c.placement->onFeedbackColumn) << "stage " << c.stagenumber;
}

// The Sallen-Key band-pass is drawn by its own stage in either format; its
// output column ends at the next cell's input point, so only a stage beside
// a multiple-feedback stage is told that it lies on that stage's column.
TEST(SectionDrawings, SallenKeyBandpassGetsItsOwnDrawingAndEndsItsColumn) {
  const std::vector<BandStage> kinds{BandStage::mfbBandpass, BandStage::skBandpass,
                                     BandStage::skBandpass,  BandStage::mfbBandpass,
                                     BandStage::skBandpass,  BandStage::notch};
  const auto kicad = kicadDrawings("sk", "bp", table(6), 6, false, 3, kinds);
  const auto spice = spiceDrawings("sk", "bp", table(6), 6, false, kinds);
  ASSERT_EQ(kicad.size(), 6u);
  ASSERT_EQ(spice.size(), 6u);
  std::vector<Drawing> kicadKinds, spiceKinds;
  std::vector<bool> beside;
  for (const auto& c : kicad) {
    ASSERT_TRUE(c.placement);
    kicadKinds.push_back(c.drawing);
    beside.push_back(c.placement->onFeedbackColumn);
  }
  for (const auto& c : spice) spiceKinds.push_back(c.drawing);
  EXPECT_EQ(kicadKinds, (std::vector<Drawing>{Drawing::mfb_bandpass_stage, Drawing::sk_bandpass_stage,
                                              Drawing::sk_bandpass_stage, Drawing::mfb_bandpass_stage,
                                              Drawing::sk_bandpass_stage, Drawing::notch_stage}));
  EXPECT_EQ(spiceKinds,
            (std::vector<Drawing>{Drawing::spice_mfb_bandpass, Drawing::spice_sk_bandpass,
                                  Drawing::spice_sk_bandpass, Drawing::spice_mfb_bandpass,
                                  Drawing::spice_sk_bandpass, Drawing::spice_notch}));
  EXPECT_EQ(beside, (std::vector<bool>{false, true, false, false, true, false}));
  EXPECT_EQ(kicad[1].values, stage(1));
  EXPECT_EQ(spice[1].values, values(1));
}

TEST(SectionDrawings, RefuseOtherClassesAndTablesNotOneRowASection) {
  const std::vector<BandStage> two{BandStage::loopBandpass, BandStage::notch};
  EXPECT_ANY_THROW(kicadDrawings("sk", "lp", table(2), 2, false, 3, two));
  EXPECT_ANY_THROW(spiceDrawings("mfb", "hp", table(2), 2, false, two));
  EXPECT_ANY_THROW(kicadDrawings("lum", "bp", table(2), 2, false, 3, two));
  EXPECT_ANY_THROW(kicadDrawings("sk", "bp", table(1), 2, false, 3, two));
  EXPECT_ANY_THROW(spiceDrawings("sk", "bs", table(3), 2, false, two));
  EXPECT_NO_THROW(spiceDrawings("sk", "bs", table(2), 2, false, two));
}

}  // namespace
