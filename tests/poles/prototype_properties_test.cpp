// The defining property of every whole prototype (zeros, poles and gain),
// checked on the transfer function H(s) = gain * prod(s - z) / prod(s - p).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "numerics/bessel.h"
#include "numerics/butterworth.h"
#include "numerics/chebyshev1.h"
#include "numerics/chebyshev2.h"
#include "numerics/elliptic.h"

namespace {

using numerics::Zpk;

// |H(jw)|^2 in long double.
double powerGain(const Zpk& h, double w) {
  using C = std::complex<long double>;
  const C s(0.0L, w);
  C value = h.gain;
  for (auto z : h.zeros) value *= s - C(z.real(), z.imag());
  for (auto p : h.poles) value /= s - C(p.real(), p.imag());
  return static_cast<double>(std::norm(value));
}

double lossDb(const Zpk& h, double w) { return -10.0 * std::log10(powerGain(h, w)); }

double epsilonSquared(double db) { return std::pow(10.0, db / 10.0) - 1.0; }

// Structure shared by all: n poles in the left half plane, pairs conjugate,
// real pole last for odd orders.
void expectWellFormed(const Zpk& h, int n) {
  ASSERT_EQ(h.poles.size(), static_cast<std::size_t>(n));
  for (std::size_t i = 0; i + 1 < h.poles.size(); i += 2) {
    EXPECT_GT(h.poles[i].imag(), 0.0);
    EXPECT_EQ(h.poles[i + 1], std::conj(h.poles[i]));
  }
  for (auto p : h.poles) EXPECT_LT(p.real(), 0.0);
  if (n % 2 == 1) {
    EXPECT_EQ(h.poles.back().imag(), 0.0);
  }
}

TEST(PrototypeProperties, ButterworthIsThreeDbDownAtOne) {
  for (int n = 1; n <= 100; ++n) {
    SCOPED_TRACE("order " + std::to_string(n));
    const Zpk h = numerics::buttap(n);
    expectWellFormed(h, n);
    EXPECT_NEAR(powerGain(h, 0.0), 1.0, 1e-13);
    EXPECT_NEAR(powerGain(h, 1.0), 0.5, 1e-13);
  }
}

TEST(PrototypeProperties, ChebyshevIIsDownByTheRippleAtOneAndStaysInsideIt) {
  for (double rip : {0.1, 1.0, 3.0}) {
    const double floor = 1.0 / (1.0 + epsilonSquared(rip));
    for (int n = 1; n <= 100; ++n) {
      SCOPED_TRACE("order " + std::to_string(n) + ", ripple " + std::to_string(rip));
      const Zpk h = numerics::cheb1ap(n, rip);
      expectWellFormed(h, n);
      EXPECT_NEAR(powerGain(h, 1.0), floor, 1e-12);
      EXPECT_NEAR(powerGain(h, 0.0), n % 2 ? 1.0 : floor, 1e-12);
      for (int i = 0; i <= 200; ++i) {
        const double g = powerGain(h, i / 200.0);
        EXPECT_GE(g, floor - 1e-9);
        EXPECT_LE(g, 1.0 + 1e-9);
      }
      EXPECT_LT(powerGain(h, 1.01), floor);
    }
  }
}

TEST(PrototypeProperties, ChebyshevIIPublishedStopEdges) {
  auto edge = [](int n, double att) { return std::cosh(std::acosh(std::sqrt(epsilonSquared(att))) / n); };
  EXPECT_NEAR(edge(2, 60), 22.372, 5e-4);
  EXPECT_NEAR(edge(4, 60), 3.4185, 5e-5);
}

TEST(PrototypeProperties, ChebyshevIIReachesTheAttenuationAtTheStopEdgeAndIsThreeDbDownAtOne) {
  for (double att : {3.0104, 20.0, 40.0, 60.0, 120.0}) {
    for (int n = 1; n <= 100; ++n) {
      SCOPED_TRACE("order " + std::to_string(n) + ", attenuation " + std::to_string(att));
      const double edge = std::cosh(std::acosh(std::sqrt(epsilonSquared(att))) / n);
      const Zpk h = numerics::cheb2ap(n, att, edge);
      expectWellFormed(h, n);
      EXPECT_EQ(h.zeros.size(), static_cast<std::size_t>(n / 2 * 2));
      EXPECT_NEAR(powerGain(h, 0.0), 1.0, 1e-12);
      EXPECT_NEAR(powerGain(h, 1.0), 0.5, 1e-10);
      EXPECT_NEAR(lossDb(h, edge), att, 1e-8);
      for (int i = 1; i <= 300; ++i) {
        EXPECT_GE(lossDb(h, edge * std::pow(100.0, i / 300.0)), att - 1e-8);
      }
    }
  }
}

TEST(PrototypeProperties, EllipticHasTheRippleAtOneAndTheAttenuationInTheStopBand) {
  const std::pair<double, double> specs[] = {{1.0, 60.0}, {0.1, 40.0}, {0.5, 80.0}, {3.0, 30.0}, {0.01, 100.0}};
  for (const auto& [rip, att] : specs) {
    const double floor = 1.0 / (1.0 + epsilonSquared(rip));
    for (int n = 1; n <= 20; ++n) {
      SCOPED_TRACE("order " + std::to_string(n) + ", " + std::to_string(rip) + " / " +
                   std::to_string(att) + " dB");
      if (rip == 3.0 && att == 30.0 && n >= 18) continue;  // refused: transition below 1e-7
      const Zpk h = numerics::ellipap(n, rip, att);
      expectWellFormed(h, n);
      const double edge = numerics::ellipStopEdge(n, rip, att);
      ASSERT_GT(edge, 1.0);
      // Near w = 1 poles and zeros crowd into a transition band of width
      // edge - 1; rounding their parts moves |H| there by about 1e-16 / width.
      const double tol = 1e-10 + 1e-15 / (edge - 1.0);
      EXPECT_NEAR(powerGain(h, 1.0) / floor, 1.0, tol);
      EXPECT_NEAR(powerGain(h, 0.0), n % 2 ? 1.0 : floor, 1e-10);
      for (int i = 0; i <= 400; ++i) {
        const double g = powerGain(h, i / 400.0);
        EXPECT_GE(g, floor * (1 - tol));
        EXPECT_LE(g, 1.0 + tol);
      }
      const double tolDb = 50.0 * tol;  // 4.34 dB per unit of relative error, with a margin
      EXPECT_NEAR(lossDb(h, edge), att, tolDb);
      for (int i = 0; i <= 400; ++i) {
        EXPECT_GE(lossDb(h, edge * std::pow(1000.0, i / 400.0)), att - tolDb);
      }
    }
  }
}

TEST(PrototypeProperties, BesselNormalisations) {
  for (int n = 1; n <= 100; ++n) {
    SCOPED_TRACE("order " + std::to_string(n));
    const Zpk delay = numerics::besselap(n, numerics::BesselNorm::Delay);
    const Zpk phase = numerics::besselap(n, numerics::BesselNorm::Phase);
    const Zpk mag = numerics::besselap(n, numerics::BesselNorm::Mag);
    for (const Zpk* h : {&delay, &phase, &mag}) {
      expectWellFormed(*h, n);
      EXPECT_TRUE(h->zeros.empty());
      EXPECT_NEAR(powerGain(*h, 0.0), 1.0, 1e-12);
    }
    // Group delay at DC of an all-pole H is the sum of -Re(1/p).
    double tau = 0.0;
    for (auto p : delay.poles) tau -= (1.0 / p).real();
    EXPECT_NEAR(tau, 1.0, 1e-12);
    EXPECT_NEAR(powerGain(mag, 1.0), 0.5, 1e-12);
    double logProduct = 0.0;
    for (auto p : phase.poles) logProduct += std::log(std::abs(p));
    EXPECT_NEAR(logProduct, 0.0, 1e-12);
  }
}

}  // namespace
