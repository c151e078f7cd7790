// The ideal curves against closed forms that do not go through poles:
// Butterworth and Chebyshev magnitudes, the Bessel delay, step responses of
// first- and second-order sections, the phase of an all-pole lowpass.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "response_fixture.h"

namespace {

using korvelin::response::evaluate;
using korvelin::response::Grid;
using korvelin::response::readDesign;
using responsetest::DesignCase;
using responsetest::requestOf;

constexpr double kPi = std::numbers::pi;

korvelin::response::Design idealOnly(const DesignCase& c) {
  const auto d = readDesign(requestOf(c), {});
  EXPECT_TRUE(d.has_value());
  return d.value_or(korvelin::response::Design{});
}

double chebyshevT(int n, double x) {
  return std::abs(x) <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(std::abs(x)));
}

// |H|^2 of the classic magnitude forms, x the normalised lowpass frequency.
double butterworthDb(int n, double x) { return -10 * std::log10(1 + std::pow(x, 2 * n)); }
double chebyshevDb(int n, double rip, double x) {
  const double eps2 = std::pow(10, rip / 10) - 1;
  const double dc = n % 2 ? 0.0 : 10 * std::log10(1 + eps2);  // stages are unity at DC
  return dc - 10 * std::log10(1 + eps2 * std::pow(chebyshevT(n, x), 2));
}

struct MagnitudeCase {
  std::string name;
  int fclass, ftype, order;
  double (*reference)(int order, double f);  // dB at f (Hz)
};

// fc 1k, corners 1k and 10k (the fixture's request).
const std::vector<MagnitudeCase> kMagnitudes = {
    {"ButterworthLowpass7", 0, 0, 7, [](int n, double f) { return butterworthDb(n, f / 1e3); }},
    {"ButterworthHighpass6", 1, 0, 6, [](int n, double f) { return butterworthDb(n, 1e3 / f); }},
    {"ChebyshevLowpass5", 0, 2, 5, [](int n, double f) { return chebyshevDb(n, 0.5, f / 1e3); }},
    {"ChebyshevHighpass4", 1, 2, 4, [](int n, double f) { return chebyshevDb(n, 0.5, 1e3 / f); }},
    {"ButterworthLadderBandpass3", 2, 0, 3,
     [](int n, double f) {
       const double x = std::abs(f * f - 1e7) / (f * 9e3);
       return butterworthDb(n, x) + 20 * std::log10(0.5);
     }},
    {"ButterworthLadderBandstop4", 3, 0, 4,
     [](int n, double f) {
       const double x = f * 9e3 / std::abs(f * f - 1e7);
       return butterworthDb(n, x) + 20 * std::log10(0.5);
     }},
    // Active band designs plot the band transform too, whichever form realises them.
    {"ButterworthActiveBandpass4", 2, 0, 4,
     [](int n, double f) { return butterworthDb(n, std::abs(f * f - 1e7) / (f * 9e3)); }},
    {"ChebyshevActiveBandstop4", 3, 2, 4,
     [](int n, double f) { return chebyshevDb(n, 0.5, f * 9e3 / std::abs(f * f - 1e7)); }},
};

class IdealMagnitude : public ::testing::TestWithParam<MagnitudeCase> {};

TEST_P(IdealMagnitude, FollowsTheClosedForm) {
  const auto& m = GetParam();
  const bool ladder = m.name.find("Ladder") != std::string::npos;
  auto request = requestOf({m.name, m.fclass, m.ftype, ladder ? 2 : 0, std::to_string(m.order)});
  // A ladder's ideal carries its terminations' divider: read it from the design.
  const auto outcome = korvelin::designValues(request);
  const auto d = readDesign(request, ladder ? outcome.table : korvelin::TextTable{});
  ASSERT_TRUE(d.has_value());
  const auto r = evaluate(*d, {10, 1e6, 50}, 10);
  for (std::size_t i = 0; i < r.hz.size(); ++i) {
    const double expected = m.reference(m.order, r.hz[i]);
    if (expected < -150) continue;
    ASSERT_NEAR(r.ideal.magDb[i], expected, 1e-6) << m.name << " at " << r.hz[i] << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(Responses, IdealMagnitude, ::testing::ValuesIn(kMagnitudes),
                         [](const auto& info) { return info.param.name; });

// An active band-stop realised as halves is built to the complex sum of its
// halves: for Butterworth halves far apart both halves pass with unity gain
// in their own band, and at the geometric centre the two halves' sum is
// their vector sum.
TEST(IdealBandStop, HalvesAreBuiltToTheSumOfTheHalves) {
  auto request = requestOf({"bs", 3, 0, 0, "2"});
  request.bandForm = korvelin::BandForm::halves;
  const auto bs = readDesign(request, {});
  ASSERT_TRUE(bs);
  const auto hz = korvelin::response::gridPoints({10, 1e6, 20});
  const auto ideal = korvelin::response::realisedIdeal(*bs, hz);
  for (std::size_t i = 0; i < hz.size(); ++i) {
    const double f = hz[i];
    // Second-order Butterworth halves: L = 1/(1 - x^2 + j sqrt2 x), H = y^2 / (...) in 1/y.
    const std::complex<double> x{0, f / 1e3}, y{0, f / 1e4};
    const auto L = 1.0 / (x * x + std::sqrt(2.0) * x + 1.0);
    const auto H = (y * y) / (y * y + std::sqrt(2.0) * y + 1.0);
    ASSERT_NEAR(ideal.magDb[i], 20 * std::log10(std::abs(L + H)), 1e-9) << f;
  }
}

TEST(IdealDelay, BesselDelayNormalisationHasUnitDelayAtDc) {
  auto request = requestOf({"bes", 0, 1, 0, "6"});
  request.op = 2;  // delay
  const auto d = readDesign(request, {});
  ASSERT_TRUE(d);
  const auto r = evaluate(*d, {1, 10, 10}, 10);
  EXPECT_NEAR(r.ideal.delayS.front(), 1.0 / (2 * kPi * 1e3), 1e-9);
}

// The analytic delay against the slope of the unwrapped phase, taken over a
// relative step of 1e-6 around each frequency.
TEST(IdealDelay, IsTheSlopeOfThePhase) {
  for (const auto& c : std::vector<DesignCase>{{"ch1", 0, 2, 0, "7"}, {"ell", 3, 4, 0, "4"}}) {
    const auto d = idealOnly(c);
    for (double f = 150; f < 1e5; f *= 1.37) {
      const double h = f * 1e-6;
      const auto r = korvelin::response::evaluateAt(d, {f - h, f, f + h}, 2);
      const double dPhase = (r.ideal.phaseDeg[2] - r.ideal.phaseDeg[0]) * kPi / 180;
      const double slope = -dPhase / (2 * kPi * 2 * h);
      EXPECT_NEAR(r.ideal.delayS[1], slope, 1e-5 * std::abs(slope) + 1e-12) << c.name << " at " << f;
    }
  }
}

// An all-pole lowpass of order n turns by n quarter turns, without jumps.
TEST(IdealPhase, UnwrapsToNQuarterTurns) {
  const auto r = evaluate(idealOnly({"but10", 0, 0, 0, "10"}), {1e-2, 1e7, 20}, 10);
  EXPECT_NEAR(r.ideal.phaseDeg.front(), 0.0, 0.1);
  EXPECT_NEAR(r.ideal.phaseDeg.back(), -900.0, 0.1);
  for (std::size_t i = 1; i < r.hz.size(); ++i)
    EXPECT_LT(std::abs(r.ideal.phaseDeg[i] - r.ideal.phaseDeg[i - 1]), 90.0) << r.hz[i];
}

TEST(IdealStep, FirstAndSecondOrderFollowTheirClosedForms) {
  const double w = 2 * kPi * 1e3;
  const auto first = evaluate(idealOnly({"but1", 0, 0, 0, "1"}), {10, 1e5, 5}, 200).step;
  for (std::size_t i = 0; i < first.seconds.size(); ++i)
    ASSERT_NEAR(first.value[i], 1 - std::exp(-w * first.seconds[i]), 1e-9);
  const auto second = evaluate(idealOnly({"but2", 0, 0, 0, "2"}), {10, 1e5, 5}, 200).step;
  const double a = w / std::sqrt(2.0);
  for (std::size_t i = 0; i < second.seconds.size(); ++i) {
    const double t = second.seconds[i];
    ASSERT_NEAR(second.value[i], 1 - std::exp(-a * t) * (std::cos(a * t) + std::sin(a * t)), 1e-9);
  }
  const auto high = evaluate(idealOnly({"hp", 1, 0, 0, "3"}), {10, 1e5, 5}, 200).step;
  EXPECT_NEAR(high.value.front(), 1.0, 1e-9);  // a highpass passes the edge
  EXPECT_NEAR(high.value.back(), 0.0, 2e-3);
}

TEST(ReadDesign, AnyTextInAnyFieldGivesNoDesignRatherThanACrash) {
  const char* texts[] = {"", "abc", "-1", "0", "1e400", "nan", "1k2k", "101", "\xff"};
  for (const char* t : texts) {
    for (int field = 0; field < 5; ++field) {
      auto r = requestOf({"x", field % 4, 2, 0, "4"});
      std::string* target[] = {&r.order, &r.fc, &r.lcorner, &r.rip, &r.att};
      *target[field] = t;
      const auto d = readDesign(r, {});
      if (d) {
        EXPECT_NO_THROW(evaluate(*d, korvelin::response::defaultGrid(*d, 10), 10));
      }
    }
  }
  EXPECT_FALSE(readDesign(requestOf({"x", 0, 0, 0, "abc"}), {}));
  EXPECT_FALSE(readDesign(requestOf({"x", 0, 0, 0, "0"}), {}));
}

TEST(Grid, SpansTwoDecadesBeyondTheDesignFrequencies) {
  const auto band = korvelin::response::defaultGrid(idealOnly({"bp", 2, 0, 0, "4"}), 100);
  EXPECT_DOUBLE_EQ(band.fromHz, 10);
  EXPECT_DOUBLE_EQ(band.toHz, 1e6);
  const auto hz = korvelin::response::gridPoints(band);
  EXPECT_EQ(hz.size(), 501u);
  EXPECT_DOUBLE_EQ(hz.front(), 10);
  EXPECT_DOUBLE_EQ(hz.back(), 1e6);
}

}  // namespace

namespace {

// The table's texts are read as written, prefixes of several letters too.
TEST(ReadDesign, ReadsTheTextsAsWritten) {
  const korvelin::TextTable table = {{std::string("0"), std::string("1.2609Meg"),
                                      std::string("4.7n")}};
  const auto d = readDesign(requestOf({"rc", 0, 0, 0, "1"}), table);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->values.size(), 1u);
  EXPECT_DOUBLE_EQ(d->values[0][1], 1.2609e6);
  EXPECT_DOUBLE_EQ(d->values[0][2], 4.7e-9);
  EXPECT_FALSE(readDesign(requestOf({"rc", 0, 0, 0, "1"}), {{std::string("12x")}}));
}

}  // namespace
