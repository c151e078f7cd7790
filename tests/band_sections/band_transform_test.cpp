// The sections of a band design against the band transform computed from
// the textbook definition of each response: the prototype's attenuation at
// the mapped frequency, band-pass W = |f^2 - f1 f2| / (f (f2 - f1)),
// band-stop W = f (f2 - f1) / |f1 f2 - f^2|.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Backend/poles.h"
#include "band_sections.h"
#include "closed_form_responses.h"

namespace korvelin {
namespace {

struct TransformCase {
  std::string type;  // but bes ch1 ch2 leg
  int order;
  bool bandstop;
  double f1, f2;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
  *os << c.type << " order " << c.order << (c.bandstop ? " band-stop " : " band-pass ") << c.f1
      << " to " << c.f2 << " Hz";
}

std::string caseName(const testing::TestParamInfo<TransformCase>& info) {
  const auto& c = info.param;
  return c.type + "_n" + std::to_string(c.order) + (c.bandstop ? "_bs_" : "_bp_") +
         std::to_string(static_cast<long>(c.f1)) + "_" + std::to_string(static_cast<long>(c.f2));
}

constexpr double kRipple = 1.0, kAttenuation = 60.0;

PoleResult prototypeOf(const TransformCase& c) {
  std::optional<PoleResult> p;
  if (c.type == "but") p = butter_poles(c.order);
  if (c.type == "bes") p = bessel_poles(c.order, "phase");
  if (c.type == "ch1") p = chebI_poles(c.order, kRipple);
  if (c.type == "ch2") p = chebII_poles(c.order, kAttenuation);
  if (c.type == "leg") p = legendre_poles(c.order);
  if (!p) throw std::runtime_error("no prototype");
  return *p;
}

double textbookAttenuation(const TransformCase& c, double w) {
  if (c.type == "but") return closed_form::butterworth(c.order, w);
  if (c.type == "bes") return closed_form::bessel(c.order, "phase", w);
  if (c.type == "ch1") return closed_form::chebyshevI(c.order, kRipple, w);
  if (c.type == "ch2") return closed_form::chebyshevII(c.order, kAttenuation, w);
  return closed_form::legendre(c.order, w);
}

double mapped(const TransformCase& c, double f) {
  const double product = c.f1 * c.f2, width = c.f2 - c.f1;
  return c.bandstop ? f * width / std::abs(product - f * f)
                    : std::abs(f * f - product) / (f * width);
}

class BandTransform : public testing::TestWithParam<TransformCase> {};

TEST_P(BandTransform, SectionsFollowTheTextbookResponse) {
  const auto& c = GetParam();
  const auto sections = bandSections(prototypeOf(c), c.bandstop, c.f1, c.f2);
  ASSERT_EQ(sections.size(), static_cast<std::size_t>(c.order));
  // Two decades beyond the corners and densely across the band.
  std::vector<double> hz{c.f1, c.f2};
  for (int i = 0; i <= 800; ++i) hz.push_back(c.f1 / 100 * std::pow(1e4 * c.f2 / c.f1, i / 800.0));
  for (int i = 0; i <= 400; ++i) hz.push_back(c.f1 - (c.f2 - c.f1) + 3 * (c.f2 - c.f1) * i / 400.0);
  for (double f : hz) {
    if (!(f > 0) || std::abs(f * f - c.f1 * c.f2) < 1e-9 * c.f1 * c.f2) continue;
    const double want = -textbookAttenuation(c, mapped(c, f));
    if (want < -80) continue;
    EXPECT_NEAR(cascadeDb(sections, f), want, 0.005) << "at " << f << " Hz";
  }
}

TEST_P(BandTransform, EveryStageButTheLastPeaksAtUnity) {
  const auto& c = GetParam();
  auto sections = bandSections(prototypeOf(c), c.bandstop, c.f1, c.f2);
  const double whole = highestStageGain(sections);
  for (std::size_t k = 1; k < sections.size(); ++k) {
    const std::vector<BandSection> partial(sections.begin(), sections.begin() + k);
    EXPECT_NEAR(highestStageGain(partial), 1.0, 1e-6) << "after stage " << k;
  }
  EXPECT_GE(whole, 1.0 - 1e-9);
}

std::vector<TransformCase> transformCases() {
  std::vector<TransformCase> cases;
  for (const char* type : {"but", "bes", "ch1", "ch2", "leg"})
    for (int order : {1, 2, 3, 4, 5, 8})
      for (bool bandstop : {false, true})
        for (const auto& [f1, f2] : {std::pair{1000.0, 1100.0}, {1000.0, 4000.0}, {100.0, 100e3}})
          cases.push_back({type, order, bandstop, f1, f2});
  cases.push_back({"but", 4, false, 1000, 1010});
  cases.push_back({"ch1", 6, true, 1000, 1010});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, BandTransform, testing::ValuesIn(transformCases()), caseName);

// The request behind the issue: -3.01 dB at both corners and about -40.7 dB
// an octave-tenth below.
TEST(BandTransform, NarrowButterworthBandPassHoldsItsCorners) {
  const auto sections = bandSections(*butter_poles(4), false, 1000, 1100);
  EXPECT_NEAR(cascadeDb(sections, 1000), -3.0103, 1e-3);
  EXPECT_NEAR(cascadeDb(sections, 1100), -3.0103, 1e-3);
  EXPECT_NEAR(cascadeDb(sections, std::sqrt(1000.0 * 1100.0)), 0.0, 1e-9);
  EXPECT_NEAR(cascadeDb(sections, 900), -40.7, 0.1);
}

// Elliptic: the pass band stays within the ripple (an even order starts at
// the bottom of it, which the unity-gain convention puts at 0 dB, so the
// ripple lies above) and the stop band reaches
// the attenuation wherever the mapped frequency lies beyond the prototype's
// stop-band edge, found as the lowest frequency that reaches it.
TEST(BandTransform, EllipticBandStopKeepsRippleAndAttenuation) {
  const auto prototype = *ellip_poles(8, 1.0, 60.0);
  const auto sections = bandSections(prototype, true, 1000, 4000);
  for (int i = 0; i <= 2000; ++i) {
    const double f = 10 * std::pow(1e4, i / 2000.0);
    const double db = cascadeDb(sections, f);
    if (f <= 1000 || f >= 4000) {
      EXPECT_GE(db, -1e-6) << f;
      EXPECT_LE(db, 1.0 + 1e-6) << f;
    }
  }
  // The attenuation counts from the pass band's peak (+1 dB here): from where
  // the response first reaches it inside the band to where it leaves it, it
  // never rises above it.
  const double floor = 1.0 - 60;
  double first = 0, last = 0;
  for (int i = 0; i <= 4000; ++i) {
    const double f = 1000 + 3000 * i / 4000.0;
    if (cascadeDb(sections, f) > floor) continue;
    if (first == 0) first = f;
    last = f;
  }
  ASSERT_GT(first, 0);
  for (int i = 0; i <= 4000; ++i) {
    const double f = first + (last - first) * i / 4000.0;
    EXPECT_LE(cascadeDb(sections, f), floor + 1e-6) << f;
  }
}

// Each stage's values give back its section: f0, Q, zero and gain.
TEST(BandSectionValues, EveryStageRealisesItsSection) {
  for (const char* topology : {"sk", "mfb"}) {
    // Order 5 from 1k to 1.5k has band-pass sections of Q 2 to 11 and notches;
    // 1k to 4k at order 3 has low-Q sections the Sallen-Key band-pass takes.
    for (const auto& [sections, wide] :
         {std::pair{bandSections(*ellip_poles(5, 0.5, 50.0), false, 1000, 1500), false},
          {bandSections(*butter_poles(3), false, 1000, 4000), true}}) {
      const auto stages = stagesFor(sections, topology);
      const auto table = sectionValues(sections, stages, 10e3);
      ASSERT_TRUE(table);
      ASSERT_EQ(table->size(), sections.size());
      for (std::size_t k = 0; k < sections.size(); ++k) {
        const auto& s = sections[k];
        const auto& v = (*table)[k];
        // The stage's own transfer function at f0 (band-pass) or far above (notch).
        const double w0 = 2 * M_PI * s.f0;
        std::complex<double> h;
        // Denominator a2 s^2 + a1 s + a0 of the stage, from its components.
        double a2 = 0, a1 = 0, a0 = 0;
        switch (stages[k]) {
          case BandStage::mfbBandpass: {
            const double R1 = v[1], C1 = v[2], R2 = v[3], R3 = v[4], C2 = v[5];
            const std::complex<double> jw{0, w0};
            h = -(jw * C1 * R2 / R1) / (jw * jw * C1 * C2 * R2 + jw * (C1 + C2) + 1 / R1 + 1 / R3);
            a2 = C1 * C2 * R2, a1 = C1 + C2, a0 = 1 / R1 + 1 / R3;
            break;
          }
          case BandStage::loopBandpass: {
            const double Rin = v[1], C1 = v[2], Rq = v[3], Ra = v[4], Rb = v[5], R2 = v[6],
                         C2 = v[7], R3 = v[8];
            const std::complex<double> jw{0, w0};
            h = -(jw / Rin) / (jw * jw * C1 + jw / Rq + Rb / (Ra * R2 * C2 * R3));
            a2 = C1, a1 = 1 / Rq, a0 = Rb / (Ra * R2 * C2 * R3);
            break;
          }
          case BandStage::skBandpass: {
            // k, R1, C1, R2, R3, R4, C2, Ra, Rb: positive feedback through R3, gain K
            const double R1 = v[1], C1 = v[2], R2 = v[3], R3 = v[4], R4 = v[5], C2 = v[6],
                         K = 1 + v[8] / v[7];
            const double G = 1 / R1 + 1 / R3 + 1 / R4;
            const std::complex<double> jw{0, w0};
            a2 = C1 * C2 * R2, a1 = C1 + C2 + C1 * R2 * (G - K / R3), a0 = G;
            h = K * jw * C1 * R2 / R1 / (jw * jw * a2 + jw * a1 + a0);
            break;
          }
          case BandStage::notch: {
            // k, Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3
            h = v[1] / v[2];  // Cf / C1, the gain far above
            const double loop = v[5] / (v[7] * v[8] * v[9]);
            a2 = v[2], a1 = 1 / v[3], a0 = loop / v[4];
            EXPECT_NEAR(std::sqrt(loop / (v[6] * v[1])) / (2 * M_PI), s.fz, 1e-9 * s.fz);
            break;
          }
        }
        EXPECT_NEAR(std::sqrt(a0 / a2) / (2 * M_PI), s.f0, 1e-9 * s.f0) << "stage " << k + 1;
        EXPECT_NEAR(std::sqrt(a0 * a2) / a1, s.Q, 1e-9 * s.Q) << "stage " << k + 1;
        EXPECT_NEAR(std::abs(h), s.gain, 1e-9 * s.gain) << "stage " << k + 1;
      }
      if (wide && std::string(topology) == "sk") {
        EXPECT_NE(std::find(stages.begin(), stages.end(), BandStage::skBandpass), stages.end());
      }
    }
  }
}

}  // namespace
}  // namespace korvelin
