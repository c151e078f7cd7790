// The closed-form minimum orders against the smallest order whose reference
// response (reference_response.h) meets both losses, over a sweep of edges,
// pass-band losses and attenuations, for every family and every reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "numerics/order_estimate.h"
#include "reference_response.h"

namespace {

using numerics::AnalogFamily;
using reference::Family;
using reference::Kind;
using reference::Real;

struct Reading {
  Kind kind;
  std::vector<double> pass, stop;
};

constexpr Real kAmbiguousDb = 1e-6L;  // a margin this close to 0 could round either way

// The smallest order that meets the requirement, or 0 when the continuous
// order lies too close to a whole number to decide.
int referenceOrder(Family family, Real ws, Real ap, Real as) {
  for (int n = 1; n < 100000; ++n) {
    const Real m = reference::margin(family, n, ws, ap, as);
    if (m < 0) continue;
    if (m < kAmbiguousDb) return 0;
    if (n > 1 && reference::margin(family, n - 1, ws, ap, as) > -kAmbiguousDb) return 0;
    return n;
  }
  ADD_FAILURE() << "no reference order below 100000";
  return -1;
}

std::vector<Reading> sweepReadings() {
  std::vector<Reading> readings;
  for (double p : {1.0, 1e3, 4.7e4}) {
    for (double rho : {1.01, 1.05, 1.2, 1.5, 2.0, 3.3, 10.0, 47.0}) {
      readings.push_back({Kind::lowpass, {p}, {p * rho}});
      readings.push_back({Kind::highpass, {p}, {p / rho}});
      for (double width : {1.1, 2.0, 10.0}) {
        const double lower = p, upper = p * width;
        // Upper corner first and one stop frequency below the band, as the
        // band-pass class passes them; then two stop edges, one on each side.
        readings.push_back({Kind::bandpass, {upper, lower}, {lower / rho, lower / rho}});
        readings.push_back({Kind::bandpass, {lower, upper}, {lower / rho, upper * rho * 1.3}});
        readings.push_back({Kind::bandpass, {lower, upper}, {lower / (rho * 1.7), upper * rho}});
      }
    }
    for (double width : {1.1, 2.0, 10.0, 100.0}) {
      const double lower = p, upper = p * width;
      for (auto [a, b] : {std::pair{0.3, 0.3}, {0.1, 0.6}, {0.45, 0.9}, {0.02, 0.98}, {0.7, 0.8}})
        readings.push_back({Kind::bandstop,
                            {lower, upper},
                            {lower * std::pow(width, a), lower * std::pow(width, b)}});
    }
  }
  return readings;
}

const std::pair<AnalogFamily, Family> kFamilies[] = {
    {AnalogFamily::butterworth, Family::butterworth},
    {AnalogFamily::chebyshev1, Family::chebyshev1},
    {AnalogFamily::chebyshev2, Family::chebyshev2},
    {AnalogFamily::elliptic, Family::elliptic},
};

std::string describe(const Reading& r, double ap, double as) {
  std::string text = "pass";
  for (double f : r.pass) text += " " + std::to_string(f);
  text += " stop";
  for (double f : r.stop) text += " " + std::to_string(f);
  return text + " Ap " + std::to_string(ap) + " As " + std::to_string(as);
}

TEST(OrderSweep, ClosedFormOrdersMatchTheReferenceResponses) {
  int compared = 0, ambiguous = 0;
  int ordersSeen[5] = {};  // orders 1, 2, 3, 4..9, 10 and above
  for (const Reading& r : sweepReadings()) {
    const Real ws = reference::stopPrototype(r.kind, r.pass, r.stop);
    for (double ap : {0.1, 1.0, 3.0}) {
      for (double as : {10.0, 25.0, 40.0, 60.0, 80.0, 120.0}) {
        for (const auto& [family, refFamily] : kFamilies) {
          const int expected = referenceOrder(refFamily, ws, ap, as);
          if (expected == 0) {
            ++ambiguous;
            continue;
          }
          const auto got = numerics::minimumAnalogOrder(family, r.pass, r.stop, ap, as);
          const auto* estimate = std::get_if<numerics::OrderEstimate>(&got);
          ASSERT_NE(estimate, nullptr) << describe(r, ap, as) << ": " << std::get<std::string>(got);
          ASSERT_EQ(estimate->order, expected)
              << describe(r, ap, as) << " family " << static_cast<int>(family);
          ++compared;
          ++ordersSeen[expected >= 10 ? 4 : std::min(expected, 4) - 1];
        }
      }
    }
  }
  // The sweep must really cover low and high orders, and hardly ever be undecidable.
  EXPECT_GT(compared, 10000);
  EXPECT_LT(ambiguous, compared / 200);
  for (int count : ordersSeen) EXPECT_GT(count, 100);
}

// Just below the attenuation an order reaches, that order suffices; just
// above it, one more is needed. This pins the closed forms to the reference
// to about 1e-8 of the attenuation, where the sweep above only sees whole steps.
TEST(OrderSweep, OrderStepsUpExactlyWhereTheReferenceStopsReachingTheAttenuation) {
  const std::vector<Reading> readings = {
      {Kind::lowpass, {1e3}, {1.05e3}},
      {Kind::lowpass, {1e3}, {1.5e3}},
      {Kind::highpass, {4e3}, {1e3}},
      {Kind::lowpass, {1e3}, {40e3}},
      {Kind::bandpass, {2e3, 1e3}, {400, 400}},
      {Kind::bandpass, {1e3, 1.2e3}, {900, 1.5e3}},
      {Kind::bandstop, {1e3, 2e3}, {1.2e3, 1.7e3}},
  };
  constexpr double kStep = 1e-8;
  for (const Reading& r : readings) {
    const Real ws = reference::stopPrototype(r.kind, r.pass, r.stop);
    for (double ap : {0.5, 3.0}) {
      for (const auto& [family, refFamily] : kFamilies) {
        for (int n = 1; n <= 12; ++n) {
          const double reach =
              static_cast<double>(reference::reachableAttenuation(refFamily, n, ws, ap));
          SCOPED_TRACE(describe(r, ap, reach) + " family " +
                       std::to_string(static_cast<int>(family)) + " order " + std::to_string(n));
          const auto below =
              numerics::minimumAnalogOrder(family, r.pass, r.stop, ap, reach * (1 - kStep));
          const auto above =
              numerics::minimumAnalogOrder(family, r.pass, r.stop, ap, reach * (1 + kStep));
          if (reach * (1 - kStep) > ap) {
            ASSERT_TRUE(std::holds_alternative<numerics::OrderEstimate>(below));
            EXPECT_EQ(std::get<numerics::OrderEstimate>(below).order, n);
          }
          ASSERT_TRUE(std::holds_alternative<numerics::OrderEstimate>(above));
          EXPECT_EQ(std::get<numerics::OrderEstimate>(above).order, n + 1);
        }
      }
    }
  }
}

// Edges a millionth apart need millions of orders; the step must still fall
// where the reference puts it, to a small fraction of one order.
TEST(OrderSweep, OrdersInTheMillionsKeepTheirDigits) {
  const std::vector<Reading> readings = {
      {Kind::lowpass, {1e3}, {1e3 * (1 + 1e-6)}},
      {Kind::highpass, {47e3 * (1 + 3e-6)}, {47e3}},
  };
  constexpr double kStep = 1e-11;
  for (const Reading& r : readings) {
    const Real ws = reference::stopPrototype(r.kind, r.pass, r.stop);
    for (int n : {1000, 100000, 3000000}) {
      const double reach =
          static_cast<double>(reference::reachableAttenuation(Family::butterworth, n, ws, 3));
      SCOPED_TRACE(describe(r, 3, reach) + " order " + std::to_string(n));
      for (auto [as, expected] :
           {std::pair{reach * (1 - kStep), n}, {reach * (1 + kStep), n + 1}}) {
        const auto got =
            numerics::minimumAnalogOrder(AnalogFamily::butterworth, r.pass, r.stop, 3, as);
        ASSERT_TRUE(std::holds_alternative<numerics::OrderEstimate>(got));
        EXPECT_EQ(std::get<numerics::OrderEstimate>(got).order, expected);
      }
    }
  }
}

// Where each design is pinned: the 3 dB point (Butterworth), the pass edges
// (Chebyshev I, elliptic), the stop edge the whole order reaches (Chebyshev II).
TEST(OrderSweep, NaturalFrequenciesLieWhereTheDesignIsPinned) {
  const Real halfPowerDb = reference::toDb(2);
  for (const Reading& r : sweepReadings()) {
    const Real ws = reference::stopPrototype(r.kind, r.pass, r.stop);
    for (double ap : {0.5, 3.0}) {
      const double as = 50;
      for (const auto& [family, refFamily] : kFamilies) {
        const auto got = numerics::minimumAnalogOrder(family, r.pass, r.stop, ap, as);
        const auto& estimate = std::get<numerics::OrderEstimate>(got);
        const int n = estimate.order;
        const bool band = r.kind == Kind::bandpass || r.kind == Kind::bandstop;
        ASSERT_EQ(estimate.naturalFrequency.size(), band ? 2u : 1u);
        ASSERT_TRUE(
            std::is_sorted(estimate.naturalFrequency.begin(), estimate.naturalFrequency.end()));
        for (double f : estimate.naturalFrequency) {
          const Real w = reference::prototypeFrequency(r.kind, r.pass, f);
          SCOPED_TRACE(describe(r, ap, as) + " natural " + std::to_string(f));
          switch (refFamily) {
            case Family::butterworth:
              EXPECT_NEAR(reference::toDb(1 + reference::excess(ap) * std::pow(w, 2 * n)),
                          halfPowerDb, 1e-8);
              break;
            case Family::chebyshev1:
            case Family::elliptic:
              EXPECT_NEAR(w, 1, 1e-9);
              break;
            case Family::chebyshev2: {
              const Real t = reference::chebyshevT(n, w);
              EXPECT_NEAR(ap - reference::toDb(1 + reference::excess(as) / (t * t)), 0, 1e-7);
              EXPECT_LE(w, ws * (1 + 1e-12L));
              break;
            }
          }
        }
      }
    }
  }
}

}  // namespace
