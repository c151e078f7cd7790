// Legendre poles through the optimum-L module: published Q/scale values,
// 3 dB at 1, the real pole, and the order limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Backend/poles.h"
#include "korvelin/log.h"

namespace {

// |H(j)|^2 of the unit-DC all-pole prototype rebuilt from a PoleResult.
double powerGainAtOne(const korvelin::PoleResult& r) {
  double loss = 1.0;
  for (auto p : r.poles) {
    // Pair |sigma| + j w and its conjugate: |j - p|^2 |j - conj p|^2 / |p|^4.
    const double a = p.real() * p.real();
    loss *= (a + (1 - p.imag()) * (1 - p.imag())) * (a + (1 + p.imag()) * (1 + p.imag())) /
            (std::norm(p) * std::norm(p));
  }
  if (r.realPole > 0) loss *= 1.0 + 1.0 / (r.realPole * r.realPole);
  return 1.0 / loss;
}

TEST(LegendrePoles, PublishedQAndScale) {
  const std::vector<std::pair<int, std::vector<std::pair<double, double>>>> table = {
      {3, {{1.3974, 0.9647}}},
      {4, {{0.5970, 0.6563}, {2.1008, 0.9735}}},
      {5, {{0.9083, 0.7051}, {3.1912, 0.9803}}},
  };
  for (const auto& [n, want] : table) {
    SCOPED_TRACE("order " + std::to_string(n));
    const auto r = korvelin::legendre_poles(n);
    ASSERT_TRUE(r);
    const auto s = korvelin::getQs(r->poles);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Qs.size(), want.size());
    // The module's own order; compare in ascending Q as the driver uses them.
    std::vector<std::pair<double, double>> got;
    for (std::size_t i = 0; i < s->Qs.size(); ++i) got.emplace_back(s->Qs[i], s->scales[i]);
    std::sort(got.begin(), got.end());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, 5e-5);
      EXPECT_NEAR(got[i].second, want[i].second, 5e-5);
    }
  }
}

TEST(LegendrePoles, ThreeDbDownAtOneUpToTheOrderLimit) {
  for (int n = 1; n <= 25; ++n) {
    SCOPED_TRACE("order " + std::to_string(n));
    const auto r = korvelin::legendre_poles(n);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->poles.size(), static_cast<std::size_t>(n / 2));
    EXPECT_EQ(r->realPole > 0, n % 2 == 1);
    EXPECT_NEAR(powerGainAtOne(*r), 0.5, 1e-10);
  }
}

TEST(LegendrePoles, RealPoleOfOrderThree) {
  const auto r = korvelin::legendre_poles(3);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->realPole, 0.6203318171, 1e-10);
}

TEST(LegendrePoles, OrderAboveTwentyFiveFailsWithOneRecord) {
  std::vector<std::string> records;
  korvelin::log::setObserver([&](const std::string& line) { records.push_back(line); });
  EXPECT_FALSE(korvelin::legendre_poles(26));
  korvelin::log::setObserver({});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], "CRITICAL:root:failed in legendre_poles: "
                        "Legendre filter cannot be accurately computed for order 26");
}

}  // namespace
