// Pre-distortion of single stages: the figures read back through the op-amp
// circuit agree with the ideal closed forms, a pre-distorted stage lands on
// its ideal figures with a one-pole op-amp, and a stage too fast for its
// op-amp is left as it was with the gain-bandwidth that would do.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Backend/stage_values.h"
#include "band_sections.h"
#include "predistortion.h"
#include "stage_figures.h"
#include "stage_gain.h"

namespace {

using namespace korvelin;

struct StageCase {
  std::string name;
  RowKind kind;
  StageValues values;
  std::vector<Band> passes;  // where the stage passes, as a design's pass band would hold it
  double gbwHz = 1e6;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

StageValues first(const std::optional<ValueTable>& t) { return t.value().at(0); }

StageValues section(BandStage stage, double Q, double gain) {
  return first(sectionValues({BandSection{20e3, Q, 0, gain}}, {stage}, 10e3));
}

// A highpass stage's pass band ends where its op-amp's own poles start to
// cost: three times its f0 is well below a 1 MHz op-amp's reach.
const std::vector<Band> kBelow{{2e3, 20e3}}, kAbove{{20e3, 60e3}}, kAround{{16e3, 25e3}};

// Stages at 20 kHz as the engine computes them, of moderate to high Q.
std::vector<StageCase> cases() {
  return {
      {"rcLowpass", RowKind::rcLow, *getSimpleRC(20e3, 10e3, "lp"), kBelow},
      {"rcHighpass", RowKind::rcHigh, *getSimpleRC(20e3, 10e3, "hp"), kAbove},
      {"skLowpassQ2", RowKind::skLow, first(getValues_LP({2.0}, 10e3, 20e3, {1.0}, "sk")), kBelow},
      {"skLowpassQ06", RowKind::skLow, first(getValues_LP({0.6}, 10e3, 20e3, {1.0}, "sk")), kBelow},
      {"skHighpassQ2", RowKind::skHigh, first(getValues_HP({2.0}, 10e3, 20e3, {1.0}, "sk")), kAbove,
       // Its pass-band gain rests on the follower's loop gain times its
       // resistor ratio 4 Q^2, which no part trims: 0.7 dB at 1 MHz.
       10e6},
      {"mfbLowpassQ3", RowKind::mfbLow, first(getValues_LP({3.0}, 10e3, 20e3, {1.0}, "mfb")), kBelow},
      {"mfbHighpassQ3", RowKind::mfbHigh, first(getValues_HP({3.0}, 10e3, 20e3, {1.0}, "mfb")), kAbove},
      {"notchLowpassQ5", RowKind::notchLow,
       first(getValues_notch({5.0}, 10e3, 20e3, {1.0}, {1.6}, true)), kBelow},
      {"notchHighpassQ5", RowKind::notchHigh,
       first(getValues_notch({5.0}, 10e3, 20e3, {1.0}, {1.6}, false)), kAbove},
      {"mfbBandpassQ4", RowKind::mfbBand, section(BandStage::mfbBandpass, 4, 1.3), kAround},
      {"loopBandpassQ20", RowKind::loopBand, section(BandStage::loopBandpass, 20, 0.8), kAround},
      {"skBandpassQ2", RowKind::skBand, section(BandStage::skBandpass, 2, 1.5), kAround},
      // Stages with a pass-band gain: the Sallen-Key and first-order stages
      // in their amplifier and divider forms, the others in their own values.
      // Its amplifier's noise gain of 10 leaves a 1 MHz op-amp a pole at
      // 100 kHz, which no value of a first-order stage moves.
      {"rcLowpassGain10", RowKind::rcLow, stageWithGain(RowKind::rcLow, *getSimpleRC(20e3, 10e3, "lp"), 10), kBelow,
       10e6},
      {"rcHighpassLoss", RowKind::rcHigh, stageWithGain(RowKind::rcHigh, *getSimpleRC(20e3, 10e3, "hp"), 0.3), kAbove},
      {"skLowpassQ2Gain4", RowKind::skLow,
       stageWithGain(RowKind::skLow, first(getValues_LP({2.0}, 10e3, 20e3, {1.0}, "sk")), 4), kBelow},
      {"skLowpassQ06Loss", RowKind::skLow,
       stageWithGain(RowKind::skLow, first(getValues_LP({0.6}, 10e3, 20e3, {1.0}, "sk")), 0.5), kBelow},
      {"skHighpassQ2Gain3", RowKind::skHigh,
       stageWithGain(RowKind::skHigh, first(getValues_HP({2.0}, 10e3, 20e3, {1.0}, "sk")), 3), kAbove,
       10e6},
      {"skHighpassQ2Loss", RowKind::skHigh,
       stageWithGain(RowKind::skHigh, first(getValues_HP({2.0}, 10e3, 20e3, {1.0}, "sk")), 0.2), kAbove,
       10e6},
      {"mfbLowpassQ3Gain10", RowKind::mfbLow,
       stageWithGain(RowKind::mfbLow, first(getValues_LP({3.0}, 10e3, 20e3, {1.0}, "mfb")), 10), kBelow,
       10e6},
      {"mfbHighpassQ1Gain5", RowKind::mfbHigh,
       stageWithGain(RowKind::mfbHigh, first(getValues_HP({1.0}, 10e3, 20e3, {1.0}, "mfb")), 5), kAbove,
       10e6},
      {"notchLowpassQ5Gain3", RowKind::notchLow,
       stageWithGain(RowKind::notchLow, first(getValues_notch({5.0}, 10e3, 20e3, {1.0}, {1.6}, true)), 3),
       kBelow, 10e6},
  };
}

class StagePredistortion : public ::testing::TestWithParam<StageCase> {};

double relative(double got, double want) { return std::abs(got / want - 1); }

TEST_P(StagePredistortion, IdealOpAmpFiguresAreTheClosedForms) {
  const auto& c = GetParam();
  const auto got = realisedFigures(c.kind, c.values, std::nullopt);
  ASSERT_TRUE(got.has_value());
  const StageFigures want = stageFigures(c.kind, c.values);
  EXPECT_LT(relative(got->f0, want.f0), 1e-9);
  EXPECT_LT(relative(got->gain, want.gain), 1e-9);
  if (want.Q > 0) {
    EXPECT_LT(relative(got->Q, want.Q), 1e-9);
  }
  if (want.fz > 0) {
    EXPECT_LT(relative(got->fz, want.fz), 1e-9);
  }
}

TEST_P(StagePredistortion, LandsOnTheIdealFiguresWithARealOpAmp) {
  const auto& c = GetParam();
  const OpAmp amp{c.gbwHz, 1e5};
  const StageFigures want = stageFigures(c.kind, c.values);
  const auto values = predistort(c.kind, c.values, amp);
  ASSERT_TRUE(values.has_value());
  const auto got = realisedFigures(c.kind, *values, amp);
  const auto missed = realisedFigures(c.kind, c.values, amp);
  ASSERT_TRUE(got && missed);
  EXPECT_LT(relative(got->f0, want.f0), 1e-9);
  if (want.Q > 0) {
    EXPECT_LT(relative(got->Q, want.Q), 1e-9);
  }
  if (want.fz > 0) {
    EXPECT_LT(relative(got->fz, want.fz), 1e-9);
  }
  // A follower's gain is a0 / (1 + a0), no part sets it, and a highpass
  // follower's about f0 loses (f0 / GBW)^2 to its op-amp's pole, a
  // Sallen-Key highpass that times its resistor ratio 4 Q^2 (see its case).
  // Every other stage's gain is set by its parts.
  // An amplifier's gain is set by its Rb like any other stage's.
  const double ratio = c.kind == RowKind::skHigh ? 4 * want.Q * want.Q : 1;
  const bool follower = (c.kind == RowKind::skLow || c.kind == RowKind::skHigh ||
                         c.kind == RowKind::rcLow || c.kind == RowKind::rcHigh) &&
                        unityView(c.kind, c.values).K == 1;
  const double gainTolerance = follower ? 2 / amp.a0 + ratio * want.f0 / amp.gbwHz : 1e-9;
  EXPECT_LT(relative(got->gain, want.gain), gainTolerance);
  // The op-amp did move the second-order stages, so the landing is the
  // pre-distortion's doing.
  if (want.Q > 0) {
    EXPECT_GT(std::max(relative(missed->f0, want.f0), relative(missed->Q, want.Q)), 1e-4);
  }
}

TEST_P(StagePredistortion, LeavesLessDeviationThanTheIdealValues) {
  const auto& c = GetParam();
  const OpAmp amp{c.gbwHz, 1e5};
  const auto& bands = c.passes;
  const auto values = predistort(c.kind, c.values, amp);
  ASSERT_TRUE(values.has_value());
  const double after = stageDeviationDb(c.kind, *values, c.values, amp, bands);
  const double before = stageDeviationDb(c.kind, c.values, c.values, amp, bands);
  EXPECT_LE(after, before + 1e-9);
  EXPECT_LT(after, kStageDeviationDb);
}

INSTANTIATE_TEST_SUITE_P(Stages, StagePredistortion, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// A Sallen-Key lowpass of Q 5 at 20 kHz needs far more than 100 kHz of
// gain-bandwidth: it strays beyond the allowance, and the figure it names
// is the least that does the job.
TEST(SlowOpAmp, LeavesTheStageAndNamesTheGainBandwidthThatWould) {
  const StageValues ideal = first(getValues_LP({5.0}, 10e3, 20e3, {1.0}, "sk"));
  const std::vector<Band> bands{{2e3, 20e3}};
  const OpAmp slow{100e3, 1e5};
  const PredistortedStage stage = predistortStage(RowKind::skLow, ideal, slow, bands);
  EXPECT_GT(stage.deviationDb, kStageDeviationDb);
  ASSERT_GT(stage.sufficientGbwHz, slow.gbwHz);
  const PredistortedStage enough =
      predistortStage(RowKind::skLow, ideal, OpAmp{stage.sufficientGbwHz, 1e5}, bands);
  EXPECT_TRUE(enough.predistorted);
  EXPECT_LE(enough.deviationDb, kStageDeviationDb);
  const PredistortedStage less =
      predistortStage(RowKind::skLow, ideal, OpAmp{stage.sufficientGbwHz * 0.97, 1e5}, bands);
  EXPECT_GT(less.deviationDb, kStageDeviationDb);
}

}  // namespace
