// The Jacobi function and modulus helpers of the elliptic prototype against
// Boost.Math, where its double-precision routines are well conditioned.
#include <gtest/gtest.h>

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <cmath>

#include "numerics/elliptic_functions.h"

namespace {

TEST(EllipticFunctions, LandenCdMatchesBoostOnTheRealAxis) {
  for (double k : {1e-12, 0.1, 0.5, 0.9, 0.99}) {
    const numerics::Modulus m = numerics::modulusOf(k);
    const numerics::LandenChain chain(m);
    const double bigK = boost::math::ellint_1(k);
    EXPECT_NEAR(numerics::ellipticK(m), bigK, 1e-15 * bigK);
    for (int i = 0; i <= 20; ++i) {
      const double u = i / 10.0 - 0.5;  // from -0.5 K to 1.5 K
      const double want = boost::math::jacobi_cd(k, u * bigK);
      EXPECT_NEAR(chain.cd(u).real(), want, 1e-14) << "k " << k << ", u " << u;
      EXPECT_NEAR(chain.cd(u).imag(), 0.0, 1e-300);
      EXPECT_NEAR(chain.cdReal(u), want, 1e-14) << "k " << k << ", u " << u;
    }
  }
}

// cd(j v K', k) = nd(v K', k') by Jacobi's imaginary transformation.
TEST(EllipticFunctions, LandenCdOnTheImaginaryAxis) {
  for (double k : {0.2, 0.7, 0.95}) {
    const numerics::Modulus m = numerics::modulusOf(k);
    const numerics::LandenChain chain(m);
    const double bigK = boost::math::ellint_1(k);
    const double bigKc = boost::math::ellint_1(m.kc);
    for (double v : {0.1, 0.4, 0.8}) {
      const double want = 1.0 / boost::math::jacobi_dn(m.kc, v * bigKc);
      const auto got = chain.cd({0.0, v * bigKc / bigK});
      EXPECT_NEAR(got.real(), want, 1e-14 * want);
      EXPECT_NEAR(got.imag(), 0.0, 1e-14);
    }
  }
}

TEST(EllipticFunctions, ModulusFromPeriodRatioInvertsTheRatio) {
  for (double tau : {0.05, 0.3, 0.99, 1.0, 1.7, 4.0}) {
    const numerics::Modulus m = numerics::modulusFromPeriodRatio(tau);
    EXPECT_NEAR(m.k * m.k + m.kc * m.kc, 1.0, 4e-16);
    const double ratio = numerics::ellipticK(numerics::complementOf(m)) / numerics::ellipticK(m);
    EXPECT_NEAR(ratio, tau, 1e-14 * tau) << tau;
  }
}

}  // namespace
