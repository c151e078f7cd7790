// Active stage values against the closed-form section formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Backend/stage_values.h"
#include "log_capture.h"

namespace korvelin {
namespace {

const double kQ = 1 / std::sqrt(2.0);
constexpr double kPi = std::numbers::pi;

void expectValues(const StageValues& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], std::abs(expected[i]) * 1e-4 + 1e-15) << "element " << i;
}

TEST(StageValues, ButterworthSectionAtOneKilohertz) {
  struct Case {
    const char* name;
    std::optional<ValueTable> table;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"sk lowpass", getValues_LP({kQ}, 10e3, 1000, {1}, "sk"), {0, 10e3, 10e3, 11.254e-9, 22.508e-9}},
      {"mfb lowpass", getValues_LP({kQ}, 10e3, 1000, {1}, "mfb"),
       {0, 10e3, 10e3, 7.5026e-9, 33.762e-9, 10e3}},
      {"sk highpass", getValues_HP({kQ}, 10e3, 1000, {1}, "sk"), {0, 22.508e-9, 22.508e-9, 10e3, 5e3}},
      {"mfb highpass", getValues_HP({kQ}, 10e3, 1000, {1}, "mfb"),
       {0, 33.762e-9, 33.762e-9, 2.2222e3, 10e3, 33.762e-9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.table.has_value());
    ASSERT_EQ(c.table->size(), 1u);
    expectValues(c.table->front(), c.expected);
  }
}

TEST(StageValues, FirstOrderStage) {
  const double v = 1 / (2 * kPi * 1000 * 10e3);
  expectValues(*getSimpleRC(1000, 10e3, "lp"), {0, 10e3, v});
  expectValues(*getSimpleRC(1000, 10e3, "hp"), {0, v, 10e3});
}

// The section's own design equations: for Sallen-Key unity gain
// w0 = 1/sqrt(R1 R2 C1 C2) and Q = sqrt(R1 R2 C1 C2)/(C1 (R1 + R2)); for
// multiple feedback w0 = 1/sqrt(R2 R3 C1 C2), Q = sqrt(C2/C1) sqrt(R2 R3)/(R1 + R2 + R3)
// with unity gain R1 = R3 — checked on sections with other Q and scale values.
TEST(StageValues, LowpassSectionsMeetTheirDesignEquations) {
  const std::vector<double> Qs{0.5412, 1.3066, 3.2}, scales{0.8, 1.0, 1.7};
  for (const char* topology : {"sk", "mfb"}) {
    const auto table = getValues_LP(Qs, 4700, 2500, scales, topology);
    ASSERT_TRUE(table);
    for (size_t k = 0; k < Qs.size(); ++k) {
      const auto& s = (*table)[k];
      const double R1 = s[1], R2 = s[2], C1 = s[3], C2 = s[4];
      const double w0 = 2 * kPi * 2500 * scales[k];
      if (std::string(topology) == "sk") {
        EXPECT_NEAR(1 / std::sqrt(R1 * R2 * C1 * C2), w0, w0 * 1e-12);
        EXPECT_NEAR(std::sqrt(R1 * R2 * C1 * C2) / (C1 * (R1 + R2)), Qs[k], 1e-12);
      } else {
        const double R3 = s[5];
        EXPECT_NEAR(1 / std::sqrt(R2 * R3 * C1 * C2), w0, w0 * 1e-12);
        EXPECT_NEAR(std::sqrt(C2 / C1) * std::sqrt(R2 * R3) / (R1 + R2 + R3), Qs[k], 1e-12);
      }
      EXPECT_EQ(s[0], static_cast<double>(k));
    }
  }
}

// Highpass: Sallen-Key w0 = 1/sqrt(R1 R2 C1 C2), Q = sqrt(R1 R2 C1 C2)/(R1 (C1 + C2));
// multiple feedback with C1 = C2 = C3: w0 = 1/(C sqrt(R1 R2)), Q = sqrt(R1/R2)/3.
TEST(StageValues, HighpassSectionsMeetTheirDesignEquations) {
  const std::vector<double> Qs{0.5412, 1.3066, 3.2}, scales{0.8, 1.0, 1.7};
  for (const char* topology : {"sk", "mfb"}) {
    const auto table = getValues_HP(Qs, 4700, 2500, scales, topology);
    ASSERT_TRUE(table);
    for (size_t k = 0; k < Qs.size(); ++k) {
      const auto& s = (*table)[k];
      const double C1 = s[1], C2 = s[2], R2 = s[3], R1 = s[4];
      const double w0 = 2 * kPi * 2500 / scales[k];
      if (std::string(topology) == "sk") {
        EXPECT_NEAR(1 / std::sqrt(R1 * R2 * C1 * C2), w0, w0 * 1e-12);
        EXPECT_NEAR(std::sqrt(R1 * R2 * C1 * C2) / (R1 * (C1 + C2)), Qs[k], 1e-12);
        EXPECT_EQ(R2, 4700);
      } else {
        EXPECT_NEAR(1 / (C1 * std::sqrt(R1 * R2)), w0, w0 * 1e-12);
        EXPECT_NEAR(std::sqrt(R1 / R2) / 3, Qs[k], 1e-12);
        EXPECT_EQ(R1, 4700);
        EXPECT_EQ(s[5], C1);
      }
    }
  }
}

TEST(StageValues, CompositionOrderAndIndices) {
  const std::vector<double> Qs{0.5412, 1.3066}, scales{1, 1};
  auto indices = [](const ValueTable& t) {
    std::vector<double> out;
    for (const auto& s : t) out.push_back(s[0]);
    return out;
  };
  // Order 1: the RC stage alone.
  auto t = getValues_active(10e3, {}, {}, 1000, 2000, 500, "lp", "sk", 1, 1.0);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->size(), 1u);
  EXPECT_EQ(t->front().size(), 3u);
  // Order 3: RC stage and first section both index 0.
  t = getValues_active(10e3, {1.0}, {1.0}, 1000, 2000, 500, "lp", "mfb", 3, 1.0);
  ASSERT_TRUE(t);
  EXPECT_EQ(indices(*t), (std::vector<double>{0, 0}));
  EXPECT_EQ((*t)[1].size(), 6u);
  // Band-pass: lowpass half at the upper corner, highpass half at the lower.
  t = getValues_active(10e3, Qs, scales, 1000, 2000, 500, "bp", "sk", 4, 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(indices(*t), (std::vector<double>{0, 1, 0, 1}));
  EXPECT_EQ((*t)[0], getValues_LP(Qs, 10e3, 2000, scales, "sk")->at(0));
  EXPECT_EQ((*t)[3], getValues_HP(Qs, 10e3, 500, scales, "sk")->at(1));
  // Band-stop: the reverse corners.
  t = getValues_active(10e3, Qs, scales, 1000, 2000, 500, "bs", "sk", 4, 0);
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)[0], getValues_LP(Qs, 10e3, 500, scales, "sk")->at(0));
  EXPECT_EQ((*t)[2], getValues_HP(Qs, 10e3, 2000, scales, "sk")->at(0));
}

TEST(StageValues, FirstOrderStageSitsAtTheRealPole) {
  const double r = 0.4942;
  auto t = getValues_active(10e3, {2.0}, {1.0}, 1000, 2000, 500, "lp", "sk", 3, r);
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ((*t)[0][2], 1 / (2 * (r * 1000) * kPi * 10e3));
  t = getValues_active(10e3, {2.0}, {1.0}, 1000, 2000, 500, "hp", "sk", 3, r);
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ((*t)[0][1], 1 / (2 * (1000 / r) * kPi * 10e3));
}

TEST(StageValues, ZeroResistorOrFrequencyYieldsNoResult) {
  struct Case {
    double CV, fc;
    const char* fclass;
    int order;
  };
  for (const auto& c : {Case{0, 1000, "lp", 2}, Case{0, 1000, "hp", 2}, Case{10e3, 0, "lp", 2},
                        Case{10e3, 0, "hp", 4}, Case{0, 1000, "lp", 3}}) {
    testing::LogCapture log;
    EXPECT_FALSE(getValues_active(c.CV, {0.7, 1.3}, {1, 1}, c.fc, 2000, 500, c.fclass, "sk",
                                  c.order, 1.0));
    EXPECT_GE(log.countContaining("Failed in make_sk"), 1u);
  }
  testing::LogCapture log;
  EXPECT_FALSE(getValues_LP({0.7, 1.3}, 10e3, 1000, {1}, "sk"));  // scales too short
  EXPECT_EQ(log.countContaining("Failed  to retrieve Values for Cs"), 1u);
}

}  // namespace
}  // namespace korvelin
