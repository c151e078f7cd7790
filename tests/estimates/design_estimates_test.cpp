// getSatt against the textbook responses of the designs it describes, and
// getN against getSatt: the smallest order that reaches the attenuation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "closed_form_responses.h"
#include "reference_response.h"

namespace {

using closed_form::Real;

enum Class { lp, hp, bp, bs };
const char* const kClassNames[] = {"lp", "hp", "bp", "bs"};

// A response as the window sets it, with its textbook attenuation (dB) at the
// normalised lowpass frequency w.
struct Kind {
  std::string label;
  int ftype = 0, bessel = 0;
  std::string rip = "1", att = "60";
  std::function<Real(int n, Real w)> lowpassDb;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"but", 0, 0, "1", "60", [](int n, Real w) { return closed_form::butterworth(n, w); }},
      {"ch1r1", 2, 0, "1", "60", [](int n, Real w) { return closed_form::chebyshevI(n, 1, w); }},
      {"ch1r0p25", 2, 0, "0.25", "60",
       [](int n, Real w) { return closed_form::chebyshevI(n, 0.25L, w); }},
      {"ch2a60", 3, 0, "1", "60", [](int n, Real w) { return closed_form::chebyshevII(n, 60, w); }},
      {"ch2a35", 3, 0, "1", "35", [](int n, Real w) { return closed_form::chebyshevII(n, 35, w); }},
      {"besPhase", 1, 0, "1", "60",
       [](int n, Real w) { return closed_form::bessel(n, "phase", w); }},
      {"besMag", 1, 1, "1", "60", [](int n, Real w) { return closed_form::bessel(n, "mag", w); }},
      {"besDelay", 1, 2, "1", "60",
       [](int n, Real w) { return closed_form::bessel(n, "delay", w); }},
      {"leg", 5, 0, "1", "60", [](int n, Real w) { return closed_form::legendre(n, w); }},
  };
  return k;
}

// The fields of one estimate; corners 1k and 4k for band classes.
struct Setting {
  Class fclass;
  std::string fc = "1k", fs;
  double fcHz = 1e3, fsHz = 0;
  std::string lower = "1k", upper = "4k";
  double lowerHz = 1e3, upperHz = 4e3;
};

Setting at(Class c, std::string fs, double fsHz) {
  Setting s;
  s.fclass = c;
  s.fs = std::move(fs);
  s.fsHz = fsHz;
  return s;
}

// The textbook attenuation of lowpass, highpass and band-pass designs; a
// band-pass is the band transform, W = |f^2 - f1 f2| / (f (f2 - f1)).
Real textbookDb(const Kind& k, int n, const Setting& s) {
  switch (s.fclass) {
    case lp:
      return k.lowpassDb(n, s.fsHz / s.fcHz);
    case hp:
      return k.lowpassDb(n, s.fcHz / s.fsHz);
    case bp:
      return k.lowpassDb(n, std::abs(s.fsHz * s.fsHz - s.lowerHz * s.upperHz) /
                                (s.fsHz * (s.upperHz - s.lowerHz)));
    case bs:
      break;
  }
  return NAN;
}

korvelin::StatusPair satt(const Kind& k, const Setting& s, int n) {
  return korvelin::getSatt(s.fc, s.fs, std::to_string(n), k.ftype, s.fclass, k.rip, s.lower,
                           s.upper, k.att, k.bessel);
}

// getSatt's answer as a number: +infinity where it refuses because the stop
// frequency falls on a transmission zero, NaN for any other refusal.
double reportedDb(const korvelin::StatusPair& answer) {
  if (answer.code == 0) return std::stod(answer.message);
  if (answer.message.find("transmission zero") != std::string::npos) return INFINITY;
  return NAN;
}

// ---------------------------------------------------------------------------
// getSatt equals the textbook response rounded down.

struct TextbookCase {
  std::string name;
  const Kind* kind;
  Setting setting;
  int order;
};

std::vector<TextbookCase> textbookCases() {
  const std::vector<Setting> settings = {at(lp, "2k5", 2.5e3), at(lp, "10k", 1e4),
                                         at(hp, "400", 400),   at(hp, "50", 50),
                                         at(bp, "10k", 1e4),   at(bp, "300", 300)};
  std::vector<TextbookCase> cases;
  for (const Kind& k : kinds())
    for (const Setting& s : settings)
      for (int n : {1, 2, 3, 4, 5, 8, 12}) {
        cases.push_back({k.label + "_" + kClassNames[s.fclass] + "_fs" + s.fs + "_n" +
                             std::to_string(n),
                         &k, s, n});
      }
  return cases;
}

class TextbookAttenuation : public ::testing::TestWithParam<TextbookCase> {};

TEST_P(TextbookAttenuation, GetSattIsTheTextbookResponseRoundedDown) {
  const TextbookCase& c = GetParam();
  const Real expected = textbookDb(*c.kind, c.order, c.setting);
  const auto got = satt(*c.kind, c.setting, c.order);
  ASSERT_EQ(got.code, 0) << got.message;
  // A value within a hair of a whole number may round either way.
  const Real nearest = std::round(expected);
  if (std::abs(expected - nearest) < 1e-6) {
    EXPECT_NEAR(std::stod(got.message), static_cast<double>(nearest), 1.0) << expected;
  } else {
    EXPECT_EQ(got.message, std::to_string(static_cast<long long>(std::floor(expected))))
        << "textbook " << static_cast<double>(expected) << " dB";
  }
}

INSTANTIATE_TEST_SUITE_P(Responses, TextbookAttenuation, ::testing::ValuesIn(textbookCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Band-stop: the complex sum of a lowpass at the lower corner and a highpass
// at the upper corner, built here from the closed-form poles.

using Complex = std::complex<Real>;

// Butterworth (ripple 0) or Chebyshev I poles, and the unity-DC lowpass.
Complex allPoleLowpass(int n, Real ripple, Complex s) {
  const Real mu = ripple > 0 ? std::asinh(1 / std::sqrt(closed_form::excess(ripple))) / n : 0;
  Complex h = 1;
  for (int k = 1; k <= n; ++k) {
    const Real theta = (2 * k - 1) * std::numbers::pi_v<Real> / (2 * n);
    const Complex p = ripple > 0 ? Complex(-std::sinh(mu) * std::sin(theta),
                                           std::cosh(mu) * std::cos(theta))
                                 : Complex(-std::sin(theta), std::cos(theta));
    h *= -p / (s - p);
  }
  return h;
}

// A band-stop design of halves, asked for as such.
TEST(BandStopAttenuation, OfHalvesIsTheSumOfTheTwoHalves) {
  for (const auto& [type, ripple, rip] : {std::tuple{0, Real(0), "1"}, {2, Real(1), "1"},
                                         {2, Real(0.5), "0.5"}}) {
    for (int n : {2, 4, 6, 10}) {
      for (double f : {1.2e3, 1.9e3, 2e3, 2.2e3, 3.5e3}) {
        const Complex h = allPoleLowpass(n, ripple, Complex(0, f / 1e3)) +
                          allPoleLowpass(n, ripple, Complex(0, -4e3 / f));
        const Real expected = -20 * std::log10(std::abs(h));
        const auto got = korvelin::getSatt("1k", std::to_string(f), std::to_string(n), type, bs,
                                           rip, "1k", "4k", "60", 0, korvelin::BandForm::halves);
        SCOPED_TRACE("type " + std::to_string(type) + " ripple " + rip + " order " +
                     std::to_string(n) + " at " + std::to_string(f) + " Hz");
        ASSERT_EQ(got.code, 0) << got.message;
        EXPECT_EQ(got.message, std::to_string(static_cast<long long>(std::floor(expected))))
            << static_cast<double>(expected);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Elliptic designs carry their zeros: from the stop edge on, the attenuation
// stays at the stop-band level (an all-pole response falls tens of dB short
// there). Relative to DC that level is the attenuation asked for, less the
// ripple for an even order, whose pass band starts at the bottom of its ripple.

// The stop edge of the textbook elliptic design: where its degree equation
// is met exactly (bisection on the reference margin).
Real ellipticStopEdge(int n, Real ripple, Real att) {
  Real lo = 1 + 1e-12L, hi = 1e3;
  for (int i = 0; i < 200; ++i) {
    const Real mid = std::sqrt(lo * hi);
    (reference::margin(reference::Family::elliptic, n, mid, ripple, att) < 0 ? lo : hi) = mid;
  }
  return std::sqrt(lo * hi);
}

TEST(EllipticAttenuation, HoldsTheStopBandLevelFromTheStopEdgeOn) {
  for (const auto& [rip, att] : {std::pair{1, 60}, {2, 45}, {1, 80}}) {
    for (int n = 2; n <= 9; ++n) {
      const Real edge = ellipticStopEdge(n, rip, att);
      const int level = n % 2 ? att : att - rip;
      auto sattAt = [&](Class c, Real fsHz) {
        const auto got = korvelin::getSatt("1k", std::to_string(static_cast<double>(fsHz)),
                                           std::to_string(n), 4, c, std::to_string(rip), "1k",
                                           "2k", std::to_string(att));
        EXPECT_EQ(got.code, 0) << got.message;
        return got.code == 0 ? std::stoi(got.message) : -1;
      };
      SCOPED_TRACE("order " + std::to_string(n) + " ripple " + std::to_string(rip) + " att " +
                   std::to_string(att) + " edge " + std::to_string(static_cast<double>(edge)));
      EXPECT_EQ(sattAt(lp, 1e3 * edge * (1 + 1e-6)), level);
      EXPECT_LT(sattAt(lp, 1e3 * edge * (1 - 1e-4)), level);
      EXPECT_EQ(sattAt(hp, 1e3 / edge / (1 + 1e-6)), level);
      EXPECT_LT(sattAt(hp, 1e3 / edge / (1 - 1e-4)), level);
      // Far out the odd orders keep falling, the even ones stay at the level.
      if (n % 2) {
        EXPECT_GT(sattAt(lp, 1e3 * edge * 1e5), att + 50);
      } else {
        EXPECT_EQ(sattAt(lp, 1e3 * edge * 1e3), level);
      }
    }
  }
}

// At the cutoff an elliptic lowpass is down by exactly its ripple from the
// peak: 0 dB from DC for even orders (DC sits at the bottom of the ripple),
// the ripple itself for odd ones. Whole numbers that the rounding of a few
// hundred crowded poles must not push down to the one below, up to the
// highest order each setting designs; beyond it a refusal, not a number.
TEST(EllipticAttenuation, IsExactlyTheRippleEdgeAtTheCutoffUpToTheNarrowestTransition) {
  for (const auto& [rip, att] : {std::pair{1, 100}, {3, 200}, {3, 500}, {10, 500}}) {
    int designed = 0;
    for (int n = 1; n <= korvelin::kMaxOrder; ++n) {
      SCOPED_TRACE("order " + std::to_string(n) + " ripple " + std::to_string(rip) + " att " +
                   std::to_string(att));
      const auto got = korvelin::getSatt("1k", "1k", std::to_string(n), 4, lp,
                                         std::to_string(rip), "1k", "2k", std::to_string(att));
      if (got.code != 0) {
        EXPECT_EQ(got.message.rfind("Sorry, an elliptic filter of order " + std::to_string(n), 0), 0u)
            << got.message;
        break;
      }
      ++designed;
      EXPECT_EQ(got.message, std::to_string(n % 2 ? rip : 0));
    }
    // 1 / 100 dB designs up to order 50, 3 / 500 dB up to the order limit:
    // the refusal comes only where the transition falls below 1e-7.
    EXPECT_GE(designed, 50);
  }
}

// ---------------------------------------------------------------------------
// getN: the smallest order whose getSatt reaches the attenuation.

struct ConsistencyCase {
  std::string name;
  const Kind* kind;
  Setting setting;
  std::string att;
};

std::vector<ConsistencyCase> consistencyCases() {
  static const Kind ellipticKinds[] = {
      {"ellr1", 4, 0, "1", "", nullptr},
      {"ellr0p1", 4, 0, "0.1", "", nullptr},
  };
  std::vector<const Kind*> all;
  for (const Kind& k : kinds()) all.push_back(&k);
  for (const Kind& k : ellipticKinds) all.push_back(&k);
  const std::vector<Setting> settings = {
      at(lp, "1k2", 1.2e3), at(lp, "3k", 3e3),     at(hp, "700", 700), at(hp, "100", 100),
      at(bp, "5k", 5e3),    at(bp, "600", 600),    at(bs, "2k", 2e3),  at(bs, "1k1", 1.1e3)};
  std::vector<ConsistencyCase> cases;
  for (const Kind* k : all)
    for (const Setting& s : settings)
      for (const char* att : {"10", "40", "85"})
        cases.push_back({k->label + "_" + kClassNames[s.fclass] + "_fs" + s.fs + "_att" + att, k,
                         s, att});
  return cases;
}

class OrderConsistency : public ::testing::TestWithParam<ConsistencyCase> {};

TEST_P(OrderConsistency, GetNIsTheSmallestOrderGetSattCallsEnough) {
  const ConsistencyCase& c = GetParam();
  Kind k = *c.kind;
  k.att = c.att;  // Chebyshev II and elliptic are designed with the attenuation asked for
  const Setting& s = c.setting;
  const auto n = korvelin::getN(s.fc, s.fs, c.att, k.ftype, s.fclass, k.rip, s.lower, s.upper,
                                k.bessel);
  const int step = 1;  // band designs of sections take odd orders too
  const int limit = k.ftype == 5 ? korvelin::kMaxLegendreOrder : korvelin::kMaxOrder;
  const double target = std::stod(c.att);
  if (n.code != 0) {
    // Only a request no order meets may be refused: every order falls short.
    EXPECT_NE(n.message.find("No order up to"), std::string::npos) << n.message;
    for (int order = step; order <= limit; order += step) {
      const auto a = satt(k, s, order);
      if (a.code != 0) break;  // orders the response cannot be computed at
      ASSERT_LT(std::stod(a.message), target) << "order " << order << " reaches it";
    }
    return;
  }
  const int order = std::stoi(n.message);
  ASSERT_GE(order, step);
  ASSERT_LE(order, limit);
  EXPECT_EQ(order % step, 0);
  const auto reached = satt(k, s, order);
  EXPECT_GE(reportedDb(reached), target) << reached.message;
  for (int lower = order - step; lower >= step; lower -= step) {
    const auto below = satt(k, s, lower);
    EXPECT_LT(reportedDb(below), target) << "order " << lower << ": " << below.message;
  }
}

INSTANTIATE_TEST_SUITE_P(TypesAndClasses, OrderConsistency,
                         ::testing::ValuesIn(consistencyCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// A request out of reach names the most any order reaches: getSatt's largest
// answer over the orders searched, and the first order that gives it.
TEST(OutOfReach, TheRefusalNamesTheBestOrderGetSattKnows) {
  struct Request {
    const char* name;
    int ftype, bessel, limit;
    const char* fs;
    const char* att;
  };
  for (const Request& r : {Request{"Bessel delay", 1, 2, 100, "10k", "60"},
                           Request{"Bessel delay near the cutoff", 1, 2, 100, "2k", "30"},
                           Request{"Legendre", 5, 0, 25, "10k", "1000"},
                           Request{"Butterworth", 0, 0, 100, "1.01k", "20"}}) {
    SCOPED_TRACE(r.name);
    const auto n = korvelin::getN("1k", r.fs, r.att, r.ftype, 0, "1", "1k", "2k", r.bessel);
    ASSERT_EQ(n.code, -1) << n.message;
    const auto attenuationOf = [&](int order) {
      const auto a = korvelin::getSatt("1k", r.fs, std::to_string(order), r.ftype, 0, "1", "1k",
                                       "2k", "60", r.bessel);
      EXPECT_EQ(a.code, 0) << a.message;
      return a.code == 0 ? std::stoll(a.message) : -1000000;
    };
    long long best = -1000000;
    for (int order = 1; order <= r.limit; ++order) best = std::max(best, attenuationOf(order));
    EXPECT_LT(best, std::stoll(r.att));
    // The order named reaches the most (orders that tie in whole decibels are
    // told apart before rounding).
    const std::string head = "No order up to " + std::to_string(r.limit) + " reaches " + r.att +
                             " dB at the stop-band frequency: the most this filter reaches "
                             "there is " + std::to_string(best) + " dB, with order ";
    ASSERT_EQ(n.message.rfind(head, 0), 0u) << n.message;
    const int named = std::stoi(n.message.substr(head.size()));
    EXPECT_EQ(attenuationOf(named), best) << n.message;
  }
}

}  // namespace
