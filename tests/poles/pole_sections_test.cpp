// Q and scale of the PoleSet entries: published four-decimal values, and
// the last digits that the text report prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Backend/poles.h"
#include "numerics/format.h"

namespace {

using korvelin::PoleResult;

struct SectionCase {
  std::string name;
  std::function<std::optional<PoleResult>()> poles;
  std::vector<std::pair<double, double>> qScale;  // in the PoleSet's order
};

const std::vector<SectionCase>& cases() {
  using namespace korvelin;
  static const std::vector<SectionCase> table = {
      {"butter 1", [] { return butter_poles(1); }, {}},
      {"butter 2", [] { return butter_poles(2); }, {{0.7071, 1}}},
      {"butter 3", [] { return butter_poles(3); }, {{1.0, 1}}},
      {"butter 4", [] { return butter_poles(4); }, {{0.5412, 1}, {1.3066, 1}}},
      {"butter 5", [] { return butter_poles(5); }, {{0.6180, 1}, {1.6180, 1}}},
      {"butter 8", [] { return butter_poles(8); },
       {{0.5098, 1}, {0.6013, 1}, {0.9000, 1}, {2.5629, 1}}},
      {"cheb1 1dB 2", [] { return chebI_poles(2, 1); }, {{0.9565, 1.0500}}},
      {"cheb1 1dB 3", [] { return chebI_poles(3, 1); }, {{2.0177, 0.9971}}},
      {"cheb1 1dB 4", [] { return chebI_poles(4, 1); }, {{0.7845, 0.5286}, {3.5590, 0.9932}}},
      {"cheb2 60dB 2", [] { return chebII_poles(2, 60); }, {{0.7075, 1.0005}}},
      {"cheb2 60dB 4", [] { return chebII_poles(4, 60); }, {{0.5449, 1.0387}, {1.3577, 1.0063}}},
      {"cheb2 40dB 4", [] { return chebII_poles(4, 40); }, {{0.5540, 1.1255}, {1.4780, 1.0186}}},
      {"ellip 1/60dB 2", [] { return ellip_poles(2, 1, 60); }, {{0.9573, 1.0503}}},
      {"bessel phase 2", [] { return bessel_poles(2, "phase"); }, {{0.5774, 1.0}}},
      {"bessel mag 2", [] { return bessel_poles(2, "mag"); }, {{0.5774, 1.2720}}},
      {"bessel delay 2", [] { return bessel_poles(2, "delay"); }, {{0.5774, 1.7321}}},
      {"bessel phase 4", [] { return bessel_poles(4, "phase"); }, {{0.5219, 0.9444}, {0.8055, 1.0588}}},
      {"bessel mag 4", [] { return bessel_poles(4, "mag"); }, {{0.5219, 1.4302}, {0.8055, 1.6034}}},
      {"bessel delay 4", [] { return bessel_poles(4, "delay"); }, {{0.5219, 3.0233}, {0.8055, 3.3894}}},
  };
  return table;
}

TEST(PoleSections, QAndScaleToFourDecimals) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto r = c.poles();
    ASSERT_TRUE(r);
    const auto s = korvelin::getQs(r->poles);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Qs.size(), c.qScale.size());
    ASSERT_EQ(s->scales.size(), c.qScale.size());
    for (std::size_t i = 0; i < c.qScale.size(); ++i) {
      EXPECT_NEAR(s->Qs[i], c.qScale[i].first, 5e-5) << "entry " << i;
      EXPECT_NEAR(s->scales[i], c.qScale[i].second, 5e-5) << "entry " << i;
    }
  }
}

TEST(PoleSections, OddOrdersHaveNoEntryForTheRealPole) {
  using namespace korvelin;
  for (int n : {1, 3, 7, 21, 99}) {
    const std::optional<PoleResult> results[] = {
        butter_poles(n), chebI_poles(n, 0.5), chebII_poles(n, 50), ellip_poles(n, 0.5, 250),
        bessel_poles(n, "phase"), bessel_poles(n, "mag"), bessel_poles(n, "delay")};
    for (const auto& r : results) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->poles.size(), static_cast<std::size_t>((n - 1) / 2)) << "order " << n;
      for (auto p : r->poles) {
        EXPECT_GT(p.real(), 0.0);
        EXPECT_GT(p.imag(), 0.0);
      }
    }
  }
}

TEST(PoleSections, ExactPoleOfButterworthOrderTwo) {
  const auto r = korvelin::butter_poles(2);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->poles.size(), 1u);
  EXPECT_NEAR(r->poles[0].real(), 0.70710678118654752, 1e-15);
  EXPECT_NEAR(r->poles[0].imag(), 0.70710678118654752, 1e-15);
}

// The text report prints Q with ShortestDecimal; these are the texts of the
// pole formula evaluated in its fixed order of operations.
TEST(PoleSections, ButterworthQPrintsToTheLastDigit) {
  const auto two = korvelin::getQs(korvelin::butter_poles(2)->poles);
  const auto three = korvelin::getQs(korvelin::butter_poles(3)->poles);
  ASSERT_TRUE(two && three);
  EXPECT_EQ(numerics::ShortestDecimal(two->Qs[0]), "0.7071067811865474");
  EXPECT_EQ(numerics::ShortestDecimal(three->Qs[0]), "0.9999999999999991");
}

TEST(PoleSections, QsFollowTheSetOrderAndIncreaseForOrderedFamilies) {
  using namespace korvelin;
  const std::optional<PoleResult> results[] = {butter_poles(12), chebI_poles(12, 1), chebII_poles(12, 60),
                                               ellip_poles(12, 1, 60), bessel_poles(12, "mag")};
  for (const auto& r : results) {
    ASSERT_TRUE(r);
    const auto s = getQs(r->poles);
    ASSERT_TRUE(s);
    EXPECT_TRUE(std::is_sorted(s->Qs.begin(), s->Qs.end()));
  }
}

TEST(PoleSections, SelectStablePolesKeepsPositiveImaginaryPartsInOrder) {
  const std::vector<std::complex<double>> in = {{1, -2}, {3, 4}, {-5, 0}, {0.5, 1e-300}, {2, 1}};
  const korvelin::PoleSet want = {{3, 4}, {0.5, 1e-300}, {2, 1}};
  EXPECT_EQ(korvelin::select_stable_poles(in), want);
}

}  // namespace
