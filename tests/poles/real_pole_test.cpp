// The magnitude of the real pole of odd orders, which places the RC stage.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Backend/poles.h"

namespace {

struct RealPoleCase {
  std::string name;
  std::function<std::optional<korvelin::PoleResult>()> poles;
  double magnitude;
  double tolerance;
};

TEST(RealPole, PublishedMagnitudes) {
  using namespace korvelin;
  const RealPoleCase cases[] = {
      {"Butterworth 3", [] { return butter_poles(3); }, 1.0, 1e-15},
      {"Butterworth 7", [] { return butter_poles(7); }, 1.0, 1e-15},
      {"Chebyshev I 1 dB, 3", [] { return chebI_poles(3, 1); }, 0.494, 5e-4},
      // Quoted as 0.290: the value is 0.28949, which rounds up only at four places.
      {"Chebyshev I 1 dB, 5", [] { return chebI_poles(5, 1); }, 0.290, 6e-4},
      {"elliptic 1/60 dB, 3", [] { return ellip_poles(3, 1, 60); }, 0.500, 5e-4},
      {"Bessel mag 3", [] { return bessel_poles(3, "mag"); }, 1.323, 5e-4},
      {"Bessel delay 3", [] { return bessel_poles(3, "delay"); }, 2.322, 5e-4},
      // Real root of s^3 + 6 s^2 + 15 s + 15, and its "phase" scaling by 15^(-1/3).
      {"Bessel delay 3, exact", [] { return bessel_poles(3, "delay"); }, 2.3221853546260855, 1e-14},
      {"Bessel phase 3", [] { return bessel_poles(3, "phase"); }, 2.3221853546260855 / std::cbrt(15.0), 1e-14},
      // First order: Chebyshev I and elliptic sit at 1/epsilon, Chebyshev II at its stop edge / E.
      {"Chebyshev I 3 dB, 1", [] { return chebI_poles(1, 3); }, 1.0 / std::sqrt(std::pow(10.0, 0.3) - 1.0), 1e-14},
      {"elliptic 3/40 dB, 1", [] { return ellip_poles(1, 3, 40); }, 1.0 / std::sqrt(std::pow(10.0, 0.3) - 1.0), 1e-14},
      {"Chebyshev II 40 dB, 1", [] { return chebII_poles(1, 40); }, 1.0, 1e-12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = c.poles();
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->realPole, c.magnitude, c.tolerance);
  }
}

TEST(RealPole, EvenOrdersHaveNone) {
  using namespace korvelin;
  for (int n : {2, 4, 10}) {
    EXPECT_EQ(butter_poles(n)->realPole, 0.0);
    EXPECT_EQ(chebI_poles(n, 1)->realPole, 0.0);
    EXPECT_EQ(chebII_poles(n, 60)->realPole, 0.0);
    EXPECT_EQ(ellip_poles(n, 1, 60)->realPole, 0.0);
    EXPECT_EQ(bessel_poles(n, "mag")->realPole, 0.0);
  }
}

}  // namespace
