// Every pole against a high-precision reference: relative error at most 1e-12.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Backend/poles.h"
#include "mp_reference.h"
#include "numerics/bessel.h"
#include "numerics/elliptic.h"

namespace {

constexpr double kTolerance = 1e-12;

// The largest error seen by the running test; each test records it as the
// property "worst_relative_error" (see --gtest_output=xml).
double gWorst = 0.0;
double track(double error) {
  gWorst = std::max(gWorst, error);
  return error;
}
struct WorstRecorder {
  WorstRecorder() { gWorst = 0.0; }
  ~WorstRecorder() {
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", gWorst);
    testing::Test::RecordProperty("worst_relative_error", text);
  }
};

// Largest relative error of a PoleSet against reference pairs (same order).
double worstError(const korvelin::PoleSet& got, const std::vector<mpref::Cx>& want) {
  EXPECT_EQ(got.size(), want.size());
  double worst = 0.0;
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    worst = std::max(worst, track(mpref::relativeError(got[i], want[i])));
  }
  return worst;
}

double relativeError(double got, const mpref::Real& want) {
  return track((abs(mpref::Real(got) - want) / abs(want)).convert_to<double>());
}

TEST(PoleAccuracy, ButterworthEveryOrderTo100) {
  WorstRecorder recorder;
  for (int n = 1; n <= 100; ++n) {
    const auto r = korvelin::butter_poles(n);
    ASSERT_TRUE(r) << n;
    EXPECT_LE(worstError(r->poles, mpref::butterworthPairs(n)), kTolerance) << "order " << n;
    EXPECT_EQ(r->realPole, n % 2 ? 1.0 : 0.0) << n;
  }
}

TEST(PoleAccuracy, ChebyshevIEveryOrderTo100) {
  WorstRecorder recorder;
  for (double rip : {0.01, 0.1, 0.5, 1.0, 3.0, 10.0}) {
    for (int n = 1; n <= 100; ++n) {
      const auto r = korvelin::chebI_poles(n, rip);
      ASSERT_TRUE(r) << n;
      EXPECT_LE(worstError(r->poles, mpref::chebyshev1Pairs(n, rip)), kTolerance)
          << "order " << n << ", ripple " << rip;
      if (n % 2) {
        EXPECT_LE(relativeError(r->realPole, mpref::chebyshev1RealPole(n, rip)), kTolerance);
      }
    }
  }
}

TEST(PoleAccuracy, ChebyshevIIEveryOrderTo100) {
  WorstRecorder recorder;
  for (double att : {3.0104, 10.0, 40.0, 60.0, 100.0}) {
    for (int n = 1; n <= 100; ++n) {
      const auto r = korvelin::chebII_poles(n, att);
      ASSERT_TRUE(r) << n;
      const auto edge = mpref::chebyshev2StopEdge(n, att);
      EXPECT_LE(worstError(r->poles, mpref::chebyshev2Pairs(n, att, edge)), kTolerance)
          << "order " << n << ", attenuation " << att;
      if (n % 2) {
        const mpref::Real real = edge / sinh(asinh(mpref::fromDb(att)) / n);
        EXPECT_LE(relativeError(r->realPole, real), kTolerance) << n;
      }
    }
  }
}

// Full prototype poles (left half plane) against the polished reference roots.
void expectBesselAccurate(int n) {
  const auto delay = numerics::besselap(n, numerics::BesselNorm::Delay);
  const auto roots = mpref::besselDelayRoots(n, delay.poles);
  const mpref::Real phase = mpref::besselPhaseScale(n);
  const mpref::Real mag = mpref::besselMagScale(n, roots);
  const std::pair<numerics::BesselNorm, mpref::Real> cases[] = {
      {numerics::BesselNorm::Delay, mpref::Real(1)},
      {numerics::BesselNorm::Phase, phase},
      {numerics::BesselNorm::Mag, mag}};
  for (const auto& [norm, scale] : cases) {
    const auto poles = numerics::besselap(n, norm).poles;
    ASSERT_EQ(poles.size(), roots.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < poles.size(); ++i) {
      const mpref::Cx want{roots[i].re * scale, roots[i].im * scale};
      worst = std::max(worst, track(mpref::relativeError(poles[i], want)));
    }
    EXPECT_LE(worst, kTolerance) << "order " << n << ", normalisation " << static_cast<int>(norm);
  }
}

TEST(PoleAccuracy, BesselEveryOrderTo50) {
  WorstRecorder recorder;
  for (int n = 1; n <= 50; ++n) expectBesselAccurate(n);
}

void expectEllipticAccurate(int n, double rip, double att) {
  SCOPED_TRACE("elliptic order " + std::to_string(n) + ", " + std::to_string(rip) + " / " +
               std::to_string(att) + " dB");
  const auto design = mpref::ellipticDesign(n, rip, att);
  // A stop band starting less than 1e-7 above the pass edge is refused.
  if (mpref::Real(1) / design.k - 1 < mpref::Real(1e-7)) {
    EXPECT_THROW(numerics::ellipap(n, rip, att), std::range_error);
    EXPECT_THROW(numerics::ellipStopEdge(n, rip, att), std::range_error);
    return;
  }
  const auto zpk = numerics::ellipap(n, rip, att);
  const auto poles = mpref::ellipticPoles(design, n, zpk.poles);
  double worst = 0.0;
  for (std::size_t i = 0; i < poles.size(); ++i) {
    worst = std::max(worst, track(mpref::relativeError(zpk.poles[i], poles[i])));
  }
  EXPECT_LE(worst, kTolerance) << "poles, order " << n << ", " << rip << "/" << att << " dB";
  ASSERT_EQ(zpk.zeros.size(), 2 * design.zeros.size());
  worst = 0.0;
  for (std::size_t i = 0; i < design.zeros.size(); ++i) {
    worst = std::max(worst, track(mpref::relativeError(zpk.zeros[2 * i], {mpref::Real(0), design.zeros[i]})));
  }
  EXPECT_LE(worst, kTolerance) << "zeros, order " << n << ", " << rip << "/" << att << " dB";
  EXPECT_LE(relativeError(numerics::ellipStopEdge(n, rip, att), 1 / design.k), kTolerance);
}

// 3 / 30 dB reaches the narrowest transition designed within these orders
// (2.4e-7 at order 17) and the first refused (8.6e-8 at 18).
TEST(PoleAccuracy, EllipticEveryOrderTo20) {
  WorstRecorder recorder;
  const std::pair<double, double> specs[] = {{1.0, 60.0}, {0.1, 40.0}, {0.5, 80.0}, {3.0, 30.0}, {0.01, 100.0}};
  for (const auto& [rip, att] : specs) {
    for (int n = 1; n <= 20; ++n) expectEllipticAccurate(n, rip, att);
  }
}

}  // namespace
