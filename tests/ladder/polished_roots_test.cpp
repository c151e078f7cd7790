// The fast root finder behind the ladder synthesis: long-double estimates
// polished in multiple precision. It must find the roots of high-degree
// polynomials itself (the slow full-precision search it falls back to
// takes seconds there), to nearly all the working digits, each root once.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "mp_poly.h"
#include "root_estimates.h"

namespace {

using numerics::mp::Cx;
using numerics::mp::Real;

struct Case {
  std::string name;
  int pairs;        // conjugate pairs
  bool realRoot;    // and one real root
  double scale;     // roots on an ellipse of this size ...
  double squeeze;   // ... with imaginary parts this much smaller
  double crowding;  // angles bunched towards the real axis (1: even)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Roots on an ellipse around x = 1/2 (the pass band, as the ladder's
// characteristics have them), angles (k / (pairs + 1))^crowding of pi.
std::vector<Cx> chosenRoots(const Case& c) {
  std::vector<Cx> roots;
  for (int k = 1; k <= c.pairs; ++k) {
    const double angle = std::numbers::pi * std::pow(static_cast<double>(k) / (c.pairs + 1), c.crowding);
    const Real re = numerics::mp::fromDouble(0.5 + c.scale * std::cos(angle));
    const Real im = numerics::mp::fromDouble(c.scale * c.squeeze * std::sin(angle));
    roots.push_back({re, -im});
    roots.push_back({re, im});
  }
  if (c.realRoot) roots.push_back({numerics::mp::fromDouble(-0.75 * c.scale), Real(0)});
  return roots;
}

// Each expected root has a found one within 10^-(digits/2) of it, and no
// found root serves two expected ones.
void expectEveryRootOnce(const std::vector<Cx>& expected, const std::vector<Cx>* found, unsigned digits) {
  ASSERT_EQ(found->size(), expected.size());
  const Real tolerance = numerics::mp::tolerance(digits / 2);
  std::vector<bool> used(found->size(), false);
  for (const Cx& x : expected) {
    size_t match = found->size();
    for (size_t j = 0; j < found->size(); ++j) {
      const Real d = numerics::mp::abs(Cx{(*found)[j].re - x.re, (*found)[j].im - x.im});
      if (!used[j] && d <= tolerance * numerics::mp::abs(x)) match = j;
    }
    ASSERT_LT(match, found->size()) << "no root found near " << x.re.convert_to<double>() << " + j "
                                    << x.im.convert_to<double>();
    used[match] = true;
  }
}

class PolishedRoots : public testing::TestWithParam<Case> {};

TEST_P(PolishedRoots, FindsEveryRootToNearlyAllDigits) {
  constexpr unsigned kDigits = 200;
  numerics::mp::WorkingPrecision working(kDigits);
  const std::vector<Cx> expected = chosenRoots(GetParam());
  const auto found = numerics::mp::polishedRoots(numerics::mp::fromRoots(expected));
  ASSERT_TRUE(found.has_value()) << "fell back to the slow search";
  expectEveryRootOnce(expected, &*found, kDigits);
}

INSTANTIATE_TEST_SUITE_P(Polynomials, PolishedRoots,
                         testing::Values(Case{"degree10", 5, false, 1.0, 0.5, 1.0},
                                         Case{"degree61_real_root", 30, true, 2.0, 0.3, 1.0},
                                         Case{"degree100_far_out", 50, false, 300.0, 0.8, 1.0},
                                         Case{"degree100_flat", 50, false, 0.6, 0.05, 1.0},
                                         Case{"degree40_crowded_at_the_edge", 20, false, 0.5, 0.02, 0.4}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });


// Roots crowding towards x = 1 as the poles of a high-order elliptic
// response crowd towards the band edge: pair k at distance 0.3^(k+1) from
// 1, half as far off the axis, then a real root.
std::vector<Cx> crowdedAtTheEdge(int pairs) {
  std::vector<Cx> roots;
  for (int k = 0; k < pairs; ++k) {
    const Real d = numerics::mp::fromDouble(std::pow(0.3, k + 1));
    roots.push_back({Real(1) - d, d / 2});
    roots.push_back({Real(1) - d, -d / 2});
  }
  roots.push_back({numerics::mp::fromDouble(-0.5), Real(0)});
  return roots;
}

// Each root as a closed form would give it in double precision: off by a
// part in 10^12, conjugates exact.
std::vector<std::complex<double>> estimatesOf(const std::vector<Cx>& roots) {
  std::vector<std::complex<double>> z;
  for (const Cx& r : roots)
    z.push_back({r.re.convert_to<double>() * (1 + 1e-12), r.im.convert_to<double>() * (1 - 1e-12)});
  return z;
}

// The long-double estimates of 29 roots this crowded keep a few digits at
// best; estimates from elsewhere lead the polishing to every root, though
// most digits of the nearest ones are lost to their neighbours at the
// lower precisions the polishing starts from.
TEST(PolishedFromEstimates, FindsCrowdedRootsToNearlyAllDigits) {
  constexpr unsigned kDigits = 300;
  numerics::mp::WorkingPrecision working(kDigits);
  const std::vector<Cx> expected = crowdedAtTheEdge(14);
  const auto found = numerics::mp::polishedFrom(numerics::mp::fromRoots(expected), estimatesOf(expected), 12);
  ASSERT_TRUE(found.has_value());
  expectEveryRootOnce(expected, &*found, kDigits);
}

// Estimates that are no closed form's (one root twice and another missing,
// a pair that is not conjugate, one that is not finite, too few) are
// refused rather than polished into a wrong set of roots.
TEST(PolishedFromEstimates, RefusesEstimatesThatDoNotMatchTheRoots) {
  numerics::mp::WorkingPrecision working(100);
  const std::vector<Cx> roots = chosenRoots(Case{"degree10", 5, false, 1.0, 0.5, 1.0});
  const auto p = numerics::mp::fromRoots(roots);
  const auto good = estimatesOf(roots);

  auto twice = good;  // the first pair twice, the second pair missing
  twice[2] = good[0] + std::complex<double>(1e-3, 1e-3);
  twice[3] = std::conj(twice[2]);
  EXPECT_FALSE(numerics::mp::polishedFrom(p, twice, 12).has_value()) << "one root twice";

  auto unpaired = good;
  unpaired[0] += std::complex<double>(0, 1e-9);
  EXPECT_FALSE(numerics::mp::polishedFrom(p, unpaired, 12).has_value()) << "not conjugate";

  auto infinite = good;
  infinite[4] = infinite[5] = {INFINITY, 0};
  EXPECT_FALSE(numerics::mp::polishedFrom(p, infinite, 12).has_value()) << "not finite";

  const std::vector<std::complex<double>> fewer(good.begin(), good.end() - 2);
  EXPECT_FALSE(numerics::mp::polishedFrom(p, fewer, 12).has_value()) << "too few";

  EXPECT_TRUE(numerics::mp::polishedFrom(p, good, 12).has_value()) << "the good ones";
}

}  // namespace
