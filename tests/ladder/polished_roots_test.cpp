// The fast root finder behind the ladder synthesis: long-double estimates
// polished in multiple precision. It must find the roots of high-degree
// polynomials itself (the slow full-precision search it falls back to
// takes seconds there), to nearly all the working digits, each root once.
#include <gtest/gtest.h>

#include <cmath>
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

class PolishedRoots : public testing::TestWithParam<Case> {};

TEST_P(PolishedRoots, FindsEveryRootToNearlyAllDigits) {
  constexpr unsigned kDigits = 200;
  numerics::mp::WorkingPrecision working(kDigits);
  const std::vector<Cx> expected = chosenRoots(GetParam());
  const auto found = numerics::mp::polishedRoots(numerics::mp::fromRoots(expected));
  ASSERT_TRUE(found.has_value()) << "fell back to the slow search";
  ASSERT_EQ(found->size(), expected.size());
  // Each expected root has a found one within 10^-(digits/2) of it, and no
  // found root serves two expected ones.
  const Real tolerance = numerics::mp::tolerance(kDigits / 2);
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

INSTANTIATE_TEST_SUITE_P(Polynomials, PolishedRoots,
                         testing::Values(Case{"degree10", 5, false, 1.0, 0.5, 1.0},
                                         Case{"degree61_real_root", 30, true, 2.0, 0.3, 1.0},
                                         Case{"degree100_far_out", 50, false, 300.0, 0.8, 1.0},
                                         Case{"degree100_flat", 50, false, 0.6, 0.05, 1.0},
                                         Case{"degree40_crowded_at_the_edge", 20, false, 0.5, 0.02, 0.4}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
