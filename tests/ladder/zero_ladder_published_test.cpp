// Chebyshev II ladders against published element values: S. Winder, "Analog
// and Digital Filter Design", 2nd ed. (Newnes, 2002), Table 2.22 "Passive
// Third-Order Inverse Chebyshev (1 Rad/s Stopband)" and Table 2.23, its
// fifth-order counterpart. Those tables put the stop-band edge (where the
// attenuation is first reached) at 1 rad/s; the program's prototype is 3 dB
// down at 1, its stop edge at ws = cosh(acosh(e) / n), e^2 = 10^(att/10) - 1,
// so its values times ws are the tables'. The fifth-order table removes the
// lower zero at the source end: the same ladder read from the load.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/ladder_synthesis.h"

namespace {

struct Published {
  int n;
  double attDb;
  // In ladder order from the program's source end: C1, L2, Ct2, C3, ...
  std::vector<double> values;
};

// Table 2.22 rows C1, L2, C2, C3; Table 2.23 rows C1, L2, C2, C3, L4, C4, C5
// listed from C5 back to C1.
const std::vector<Published> kTables = {
    {3, 40.0, {2.838492, 5.676988, 0.132112, 2.838492}},
    {3, 60.0, {6.259915, 12.51984, 0.059905, 6.259915}},
    {3, 80.0, {13.55366, 27.10734, 0.027668, 13.55366}},
    {5, 60.0, {1.345577, 3.64663, 0.094743, 4.513096, 3.398898, 0.266118, 1.18689}},
    {5, 80.0, {2.197056, 5.829529, 0.059266, 7.207034, 5.674402, 0.159402, 2.099869}},
};

TEST(ZeroLadderPublished, ChebyshevIIMatchesWinderTables222And223) {
  for (const Published& p : kTables) {
    const auto ladder = numerics::chebyshev2Ladder(p.n, p.attDb);
    const double e = std::sqrt(std::pow(10.0, p.attDb / 10.0) - 1.0);
    const double ws = std::cosh(std::acosh(e) / p.n);
    std::vector<double> ours;
    for (std::size_t k = 0; k < ladder.g.size(); ++k) {
      ours.push_back(ladder.g[k] * ws);
      if (ladder.tank[k] > 0) ours.push_back(ladder.tank[k] * ws);
    }
    ASSERT_EQ(ours.size(), p.values.size()) << "n=" << p.n << " att=" << p.attDb;
    // The tables print six or seven digits.
    for (std::size_t i = 0; i < ours.size(); ++i)
      EXPECT_NEAR(ours[i] / p.values[i], 1.0, 2e-5)
          << "n=" << p.n << " att=" << p.attDb << " value " << i;
  }
}

}  // namespace
