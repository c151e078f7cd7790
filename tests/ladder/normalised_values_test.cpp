// The normalised ladder elements against closed forms and a published table:
// Butterworth g_k = 2 sin((2k - 1) pi / 2n); Chebyshev I from the classic
// recursion; Bessel from the handbook tables.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "numerics/ladder_synthesis.h"

namespace {

using numerics::LadderPrototype;
constexpr double kPi = std::numbers::pi;

void expectClose(const std::vector<double>& actual, const std::vector<double>& expected,
                 double relTol, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_NEAR(actual[k] / expected[k], 1.0, relTol) << what << ", g" << k + 1;
}

std::vector<double> butterworthClosedForm(int n) {
  std::vector<double> g;
  for (int k = 1; k <= n; ++k) g.push_back(2 * std::sin((2 * k - 1) * kPi / (2 * n)));
  return g;
}

TEST(NormalisedLadder, ButterworthMatchesTheClosedForm) {
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 32, 50, 77, 100}) {
    const LadderPrototype ladder = numerics::butterworthLadder(n);
    expectClose(ladder.g, butterworthClosedForm(n), 1e-13, "Butterworth n=" + std::to_string(n));
    EXPECT_DOUBLE_EQ(ladder.load, 1.0) << n;
  }
}

// The recursion with beta = ln(coth(A / 17.37)) for the ripple A in dB; the
// 17.37 of the tables is 40 / ln 10, used here exactly. The last value,
// g(n+1), is 1 for odd n and coth^2(beta / 4) for even n, a conductance there
// because g_n is then a series inductor.
struct Chebyshev {
  std::vector<double> g;
  double gNext;
};

Chebyshev chebyshevRecursion(int n, double rippleDb) {
  const double beta = std::log(1.0 / std::tanh(rippleDb * std::log(10.0) / 40.0));
  const double gamma = std::sinh(beta / (2 * n));
  auto a = [&](int k) { return std::sin((2 * k - 1) * kPi / (2 * n)); };
  auto b = [&](int k) { return gamma * gamma + std::pow(std::sin(k * kPi / n), 2); };
  Chebyshev c;
  c.g.push_back(2 * a(1) / gamma);
  for (int k = 2; k <= n; ++k) c.g.push_back(4 * a(k - 1) * a(k) / (b(k - 1) * c.g.back()));
  c.gNext = n % 2 == 1 ? 1.0 : std::pow(1.0 / std::tanh(beta / 4), 2);
  return c;
}

TEST(NormalisedLadder, ChebyshevIMatchesTheRecursion) {
  for (double ripple : {0.5, 1.0}) {
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 24, 51, 100}) {
      const std::string what = "Chebyshev " + std::to_string(ripple) + " dB n=" + std::to_string(n);
      const Chebyshev expected = chebyshevRecursion(n, ripple);
      const LadderPrototype ladder = numerics::chebyshev1Ladder(n, ripple);
      expectClose(ladder.g, expected.g, 1e-12, what);
      // The load resistance: 1 for odd orders, 1 / g(n+1) for even ones.
      EXPECT_NEAR(ladder.load, 1.0 / expected.gNext, 1e-13) << what;
    }
  }
}

TEST(NormalisedLadder, ChebyshevIFourDigitTableValues) {
  // The familiar printed values: 0.5 dB n = 3 is 1.5963, 1.0967, 1.5963;
  // 1 dB n = 4 is 2.0991, 1.0644, 2.8311, 0.7892 with g5 = 2.6599. That g5
  // comes from the rounded 17.37 in beta; with 40 / ln 10 it is 2.65972.
  const LadderPrototype a = numerics::chebyshev1Ladder(3, 0.5);
  expectClose(a.g, {1.5963, 1.0967, 1.5963}, 1e-4, "0.5 dB n=3");
  const LadderPrototype b = numerics::chebyshev1Ladder(4, 1.0);
  expectClose(b.g, {2.0991, 1.0644, 2.8311, 0.7892}, 1e-4, "1 dB n=4");
  EXPECT_NEAR(1.0 / b.load, 2.65972, 1e-5);
}

// Bessel (maximally flat delay) ladders between equal 1 ohm terminations,
// normalised to 3 dB at 1 rad/s, as the filter handbooks tabulate them from
// the end with the smallest capacitor. Our synthesis starts from the other
// end (the largest capacitor at the source), so the table is read backwards;
// with equal terminations both orientations realise the same response.
TEST(NormalisedLadder, BesselMatchesThePublishedTable) {
  const std::vector<std::vector<double>> table = {
      {0.5755, 2.1478},
      {0.3374, 0.9705, 2.2034},
      {0.2334, 0.6725, 1.0815, 2.2404},
      {0.1743, 0.5072, 0.8040, 1.1110, 2.2582},
  };
  for (const auto& row : table) {
    const int n = static_cast<int>(row.size());
    const LadderPrototype ladder = numerics::besselLadder(n, numerics::BesselNorm::Mag);
    const std::vector<double> reversed(row.rbegin(), row.rend());
    expectClose(ladder.g, reversed, 2e-4, "Bessel n=" + std::to_string(n));
    EXPECT_DOUBLE_EQ(ladder.load, 1.0);
  }
}

// For equal terminations the low-frequency group delay of a ladder is half
// the sum of its elements, so the "delay" ladder's elements sum to 2 at
// every order, and the other normalisations are plain rescalings of it.
TEST(NormalisedLadder, BesselDelayNormalisationSumsToTwo) {
  for (int n : {1, 2, 5, 12, 25, 60}) {
    double sum = 0;
    for (double g : numerics::besselLadder(n, numerics::BesselNorm::Delay).g) sum += g;
    EXPECT_NEAR(sum, 2.0, 1e-12) << n;
  }
  // theta_3(0) = 15: the "phase" ladder is the delay ladder times 15^(1/3).
  const auto delay = numerics::besselLadder(3, numerics::BesselNorm::Delay);
  const auto phase = numerics::besselLadder(3, numerics::BesselNorm::Phase);
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(phase.g[k] / delay.g[k], std::cbrt(15.0), 1e-13);
}

TEST(NormalisedLadder, RefusesWhatNoLadderRealises) {
  EXPECT_THROW(numerics::butterworthLadder(0), std::invalid_argument);
  EXPECT_THROW(numerics::butterworthLadder(numerics::kMaxLadderOrder + 1), std::invalid_argument);
  EXPECT_THROW(numerics::chebyshev1Ladder(4, 0.0), std::invalid_argument);
  EXPECT_THROW(numerics::chebyshev1Ladder(4, -1.0), std::invalid_argument);
  EXPECT_THROW(numerics::chebyshev1Ladder(4, NAN), std::invalid_argument);
  EXPECT_THROW(numerics::ladderFromCharacteristic({1}), std::invalid_argument);
  EXPECT_THROW(numerics::ladderFromCharacteristic({0, 1, 0}), std::invalid_argument);
}

}  // namespace
