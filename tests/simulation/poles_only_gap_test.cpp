// Chebyshev II and elliptic active designs realise their poles only. Here the
// full responses are rebuilt with their zeros (independent closed forms plus
// the engine's poles) and must meet their own definition: equiripple pass
// band down by the ripple, stop band at the attenuation from its edge on.
// The printed table says how far the all-pole response lies from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Backend/poles.h"
#include "full_responses.h"
#include "ideal_response.h"

namespace {

using namespace simulation;

double db(double g) { return 20 * std::log10(g); }

struct Gap {
  double passMaxDb = -1e9, passMinDb = 1e9;  // full response for w <= 1
  double stopMaxDb = -1e9;                   // full response for w >= stop edge
  double rise = 0;                           // largest all-pole minus full in the pass band
  double allPoleAtEdge = 0;                  // all-pole gain at the stop edge (dB)
  double allPoleStopMax = -1e9;              // all-pole, largest gain for w >= stop edge
};

Gap measure(const korvelin::PoleResult& poles, const FullResponse& full) {
  Gap gap;
  const auto allPole = [&](double w) { return std::abs(prototypeLowpass(poles, {0, w})); };
  for (int i = 0; i <= 20000; ++i) {
    const double w = 1e-3 * std::pow(1e3, i / 20000.0);  // 0.001 .. 1
    const double a = allPole(w), f = fullGain(full, a, w);
    gap.passMaxDb = std::max(gap.passMaxDb, db(f));
    gap.passMinDb = std::min(gap.passMinDb, db(f));
    gap.rise = std::max(gap.rise, db(a) - db(f));
  }
  for (int i = 0; i <= 20000; ++i) {
    const double w = full.stopEdge * std::pow(1e3, i / 20000.0);
    const double a = allPole(w);
    gap.stopMaxDb = std::max(gap.stopMaxDb, db(fullGain(full, a, w)));
    gap.allPoleStopMax = std::max(gap.allPoleStopMax, db(a));
  }
  gap.allPoleAtEdge = db(allPole(full.stopEdge));
  return gap;
}

void printRow(const char* type, int n, const Gap& g) {
  std::printf("%-4s n=%d  pass band: all-pole up to %6.2f dB above the full response; "
              "stop band: all-pole reaches %7.2f dB (full -60.00), shortfall %6.2f dB\n",
              type, n, g.rise, g.allPoleStopMax, 60 + g.allPoleStopMax);
}

TEST(PolesOnlyGap, ChebyshevIIFullResponseFromEnginePoles) {
  for (int n = 2; n <= 8; ++n) {
    const auto g = measure(*korvelin::chebII_poles(n, 60), chebyshevIIZeros(n, 60));
    EXPECT_NEAR(g.passMaxDb, 0, 1e-6) << n;
    EXPECT_NEAR(g.stopMaxDb, -60, 1e-3) << n;  // the stop band touches -60 dB
    EXPECT_LT(g.passMinDb, -3.0103 + 1e-6) << n;
    if (n % 2 == 0) printRow("ch2", n, g);
  }
}

TEST(PolesOnlyGap, EllipticFullResponseFromEnginePoles) {
  for (int n = 2; n <= 8; ++n) {
    const auto g = measure(*korvelin::ellip_poles(n, 1, 60), ellipticZeros(n, 1, 60));
    EXPECT_NEAR(g.passMaxDb, 0, 1e-6) << n;    // equiripple between 0 and -1 dB
    EXPECT_NEAR(g.passMinDb, -1, 1e-6) << n;
    EXPECT_NEAR(g.stopMaxDb, -60, 1e-3) << n;  // and at -60 dB from the stop edge on
    if (n % 2 == 0) printRow("ell", n, g);
  }
}

}  // namespace
