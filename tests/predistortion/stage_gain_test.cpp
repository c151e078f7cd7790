// The pass-band gain of a stage: every stage kind redesigned for a gain
// keeps its pole frequency, Q and zero and takes that gain, read back through
// its nodal circuit with ideal op-amps (not through the closed forms the
// design uses); the Sallen-Key stage's S of Q to its gain against a finite
// difference of that circuit; and the rule that spreads a design's gain.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Backend/stage_values.h"
#include "predistortion.h"
#include "stage_figures.h"
#include "stage_gain.h"

namespace {

using namespace korvelin;

struct GainCase {
  std::string name;
  RowKind kind;
  StageValues unity;
};

void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }

StageValues first(const std::optional<ValueTable>& t) { return t.value().at(0); }

std::vector<GainCase> kinds() {
  return {
      {"rcLowpass", RowKind::rcLow, *getSimpleRC(20e3, 10e3, "lp")},
      {"rcHighpass", RowKind::rcHigh, *getSimpleRC(20e3, 10e3, "hp")},
      {"skLowpassQ07", RowKind::skLow, first(getValues_LP({0.707}, 10e3, 20e3, {1.0}, "sk"))},
      {"skLowpassQ5", RowKind::skLow, first(getValues_LP({5.0}, 10e3, 20e3, {1.0}, "sk"))},
      {"skHighpassQ07", RowKind::skHigh, first(getValues_HP({0.707}, 10e3, 20e3, {1.0}, "sk"))},
      {"skHighpassQ5", RowKind::skHigh, first(getValues_HP({5.0}, 10e3, 20e3, {1.0}, "sk"))},
      {"mfbLowpassQ2", RowKind::mfbLow, first(getValues_LP({2.0}, 10e3, 20e3, {1.0}, "mfb"))},
      {"mfbHighpassQ2", RowKind::mfbHigh, first(getValues_HP({2.0}, 10e3, 20e3, {1.0}, "mfb"))},
      {"notchLowpass", RowKind::notchLow, first(getValues_notch({3.0}, 10e3, 20e3, {1.0}, {1.8}, true))},
      {"notchHighpass", RowKind::notchHigh,
       first(getValues_notch({3.0}, 10e3, 20e3, {1.0}, {1.8}, false))},
  };
}

class StageGain : public ::testing::TestWithParam<GainCase> {};

double relative(double got, double want) { return std::abs(got / want - 1); }

TEST_P(StageGain, KeepsItsFiguresAndTakesTheGain) {
  const auto& c = GetParam();
  const auto unity = realisedFigures(c.kind, c.unity, std::nullopt);
  ASSERT_TRUE(unity.has_value());
  for (const double gain : {0.1, 0.5, 2.0, 10.0, 100.0}) {
    const StageValues v = stageWithGain(c.kind, c.unity, gain);
    for (std::size_t i = 1; i < v.size(); ++i)
      ASSERT_TRUE(std::isfinite(v[i]) && v[i] > 0) << "gain " << gain << " value " << i;
    const auto got = realisedFigures(c.kind, v, std::nullopt);
    ASSERT_TRUE(got.has_value()) << "gain " << gain;
    EXPECT_LT(relative(got->f0, unity->f0), 1e-9) << "gain " << gain;
    EXPECT_LT(relative(got->gain, gain * unity->gain), 1e-9) << "gain " << gain;
    if (unity->Q > 0) EXPECT_LT(relative(got->Q, unity->Q), 1e-9) << "gain " << gain;
    if (unity->fz > 0) EXPECT_LT(relative(got->fz, unity->fz), 1e-9) << "gain " << gain;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StageGain, ::testing::ValuesIn(kinds()),
                         [](const auto& info) { return info.param.name; });

// S(Q, K) = K dQ/dK / Q, with K moved through Rb in the nodal circuit.
TEST(SallenKeyGain, QSensitivityIsTheCircuitsOwn) {
  for (const RowKind kind : {RowKind::skLow, RowKind::skHigh}) {
    for (const double Q : {0.6, 2.0}) {
      const StageValues unity = first(kind == RowKind::skLow ? getValues_LP({Q}, 10e3, 1e3, {1.0}, "sk")
                                                             : getValues_HP({Q}, 10e3, 1e3, {1.0}, "sk"));
      const StageValues v = stageWithGain(kind, unity, 4);
      const double h = 1e-6, K = 1 + v[6] / v[5];
      StageValues up = v, down = v;
      up[6] = (K * (1 + h) - 1) * v[5];
      down[6] = (K * (1 - h) - 1) * v[5];
      const double qUp = realisedFigures(kind, up, std::nullopt)->Q;
      const double qDown = realisedFigures(kind, down, std::nullopt)->Q;
      const double numeric = (std::log(qUp) - std::log(qDown)) / (std::log1p(h) - std::log1p(-h));
      EXPECT_NEAR(qSensitivityToGain(kind, v), numeric, 1e-5 * std::abs(numeric)) << "Q " << Q;
      EXPECT_GT(qSensitivityToGain(kind, v), 0);
    }
  }
}

TEST(SpreadGain, LastStagesFirstAtMostTwentyDecibelsEach) {
  const std::vector<RowKind> three(3, RowKind::skLow);
  EXPECT_EQ(spreadGain(1, three), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(spreadGain(5, three), (std::vector<double>{1, 1, 5}));
  const auto hundred = spreadGain(100, three);
  EXPECT_DOUBLE_EQ(hundred[0], 1);
  EXPECT_DOUBLE_EQ(hundred[1], 10);
  EXPECT_DOUBLE_EQ(hundred[2], 10);
  // Beyond 20 dB a stage, the last stage takes the rest.
  const auto one = spreadGain(100, {RowKind::skLow});
  EXPECT_DOUBLE_EQ(one[0], 100);
  const auto two = spreadGain(1000, {RowKind::rcLow, RowKind::skLow});
  EXPECT_DOUBLE_EQ(two[0], 10);
  EXPECT_DOUBLE_EQ(two[1], 100);
  // A loss goes to the first stage; a band-stop design's summing stage takes it all.
  EXPECT_EQ(spreadGain(0.1, three), (std::vector<double>{0.1, 1, 1}));
  const std::vector<RowKind> bandStop{RowKind::skLow, RowKind::skHigh, RowKind::summing};
  EXPECT_EQ(spreadGain(10, bandStop), (std::vector<double>{1, 1, 10}));
  EXPECT_EQ(spreadGain(0.5, bandStop), (std::vector<double>{1, 1, 0.5}));
}

TEST(SpreadGain, BandSectionsShareAGainEquallyAndTheFirstTakesALoss) {
  std::vector<BandSection> sections{{1e3, 2, 0, 1.5}, {2e3, 3, 0, 0.8}};
  spreadSectionGain(sections, 9);
  EXPECT_DOUBLE_EQ(sections[0].gain, 4.5);
  EXPECT_DOUBLE_EQ(sections[1].gain, 2.4);
  spreadSectionGain(sections, 0.5);
  EXPECT_DOUBLE_EQ(sections[0].gain, 2.25);
  EXPECT_DOUBLE_EQ(sections[1].gain, 2.4);
}

}  // namespace
