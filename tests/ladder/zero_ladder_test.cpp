// Normalised ladders with transmission zeros (Chebyshev II, elliptic): the
// ladder evaluated as a chain of sections has the transducer gain of the
// pole-zero prototype (odd orders), or of that prototype at the modified
// frequency (even orders); every tank resonates at a zero of the prototype;
// the elliptic ladder tends to the published Chebyshev I values as its zeros
// go to infinity; impossible designs are refused, never returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/chebyshev2.h"
#include "numerics/elliptic.h"
#include "numerics/ladder_synthesis.h"

namespace {

using Complex = std::complex<double>;
using numerics::LadderPrototype;

// Load power over available power of the prototype ladder (source 1 ohm)
// at w, walking back from the load: odd positions shunt capacitors, even
// positions series inductors, with a parallel capacitor where tank > 0.
double ladderGain(const LadderPrototype& l, double w) {
  const Complex s(0.0, w);
  Complex voltage = l.load, current = 1.0;
  for (size_t k = l.g.size(); k-- > 0;) {
    if (k % 2 == 0) {
      current += s * l.g[k] * voltage;
    } else {
      const Complex admittance = 1.0 / (s * l.g[k]) + s * l.tank[k];
      voltage += current / admittance;
    }
  }
  return 4 * l.load / std::norm(voltage + current);
}

double zpkGain(const numerics::Zpk& p, double w) {
  Complex h = p.gain;
  const Complex s(0.0, w);
  for (const Complex& z : p.zeros) h *= s - z;
  for (const Complex& q : p.poles) h /= s - q;
  return std::norm(h);
}

struct Case {
  std::string type;  // "ch2" or "ell"
  int n;
  double rippleDb;
  double attDb;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.type << " order " << c.n << ", " << c.attDb << " dB";
  if (c.type == "ell") *os << ", ripple " << c.rippleDb << " dB";
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  std::string name = c.type + "_n" + std::to_string(c.n) + "_att" +
                     std::to_string(static_cast<int>(c.attDb));
  if (c.type == "ell") name += "_rip" + std::to_string(static_cast<int>(c.rippleDb * 100)) + "cdB";
  return name;
}

LadderPrototype ladderOf(const Case& c) {
  return c.type == "ch2" ? numerics::chebyshev2Ladder(c.n, c.attDb)
                         : numerics::ellipticLadder(c.n, c.rippleDb, c.attDb);
}

numerics::Zpk prototypeOf(const Case& c) {
  if (c.type == "ell") return numerics::ellipap(c.n, c.rippleDb, c.attDb);
  // 3 dB at 1, as the program places its Chebyshev II prototype.
  const double e = std::sqrt(std::pow(10.0, c.attDb / 10.0) - 1.0);
  return numerics::cheb2ap(c.n, c.attDb, std::cosh(std::acosh(e) / c.n));
}

// The squared frequencies that the even-order modification pins: the
// lowest reflection zero (0 for Chebyshev II; 1 / (k p1) for elliptic, the
// reflection zeros and transmission zeros being reciprocal through k) and
// the highest transmission zero p1.
struct Pins {
  double z1Square, p1Square;
};

Pins pinsOf(const Case& c, const numerics::Zpk& p) {
  double p1 = 0;
  for (const Complex& z : p.zeros) p1 = std::max(p1, z.imag());
  double z1 = 0;
  if (c.type == "ell") z1 = numerics::ellipStopEdge(c.n, c.rippleDb, c.attDb) / p1;
  return {z1 * z1, p1 * p1};
}

class ZeroLadder : public testing::TestWithParam<Case> {};

TEST_P(ZeroLadder, RealisesThePrototypeResponse) {
  const Case c = GetParam();
  const LadderPrototype l = ladderOf(c);
  ASSERT_EQ(static_cast<int>(l.g.size()), c.n);
  ASSERT_EQ(l.tank.size(), l.g.size());
  EXPECT_NEAR(l.load, 1.0, 1e-12) << "equal terminations";
  for (size_t k = 0; k < l.g.size(); ++k) {
    EXPECT_GT(l.g[k], 0.0) << "g" << k + 1;
    EXPECT_GE(l.tank[k], 0.0) << "tank " << k + 1;
    if (k % 2 == 0) {
      EXPECT_EQ(l.tank[k], 0.0) << "a shunt position holds no tank";
    }
  }
  const numerics::Zpk p = prototypeOf(c);
  const Pins pins = pinsOf(c, p);
  const bool even = c.n % 2 == 0;
  // Sweep the original frequency; the ladder answers at the frequency the
  // modification moves it to (itself for odd orders). Compare in dB down
  // to 100 dB below the pass band.
  for (double w = 0.01; w < 20; w *= 1.013) {
    const double x = w * w;
    if (even && (x < pins.z1Square || x >= pins.p1Square * 0.999)) continue;
    const double wLadder = even ? std::sqrt(numerics::modifiedSquare(x, pins.z1Square, pins.p1Square)) : w;
    const double ideal = 10 * std::log10(zpkGain(p, w));
    if (ideal < -100) continue;
    EXPECT_NEAR(10 * std::log10(ladderGain(l, wLadder)), ideal, 1e-6) << "w=" << w;
  }
}

TEST_P(ZeroLadder, TanksResonateAtTheTransmissionZeros) {
  const Case c = GetParam();
  const LadderPrototype l = ladderOf(c);
  const numerics::Zpk p = prototypeOf(c);
  const Pins pins = pinsOf(c, p);
  std::vector<double> expected;
  for (size_t i = 0; i < p.zeros.size(); i += 2) {
    const double x = p.zeros[i].imag() * p.zeros[i].imag();
    if (c.n % 2 == 1) expected.push_back(x);
    else if (x < pins.p1Square) expected.push_back(numerics::modifiedSquare(x, pins.z1Square, pins.p1Square));
  }
  std::vector<double> resonances;
  for (size_t k = 0; k < l.g.size(); ++k)
    if (l.tank[k] > 0) resonances.push_back(1.0 / (l.g[k] * l.tank[k]));
  std::sort(expected.begin(), expected.end());
  std::sort(resonances.begin(), resonances.end());
  ASSERT_EQ(resonances.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(resonances[i] / expected[i], 1.0, 1e-10);
}

std::vector<Case> cases() {
  std::vector<Case> out;
  for (int n = 1; n <= 10; ++n)
    for (double att : {40.0, 80.0}) {
      // Odd Chebyshev II ladders from order 7 at 40 dB are refused (below).
      if (!(n >= 7 && n % 2 == 1 && att < 50)) out.push_back({"ch2", n, 0.0, att});
      for (double rip : {0.1, 1.0}) out.push_back({"ell", n, rip, att});
    }
  for (int n : {13, 16, 21, 30}) out.push_back({"ell", n, 0.5, 100.0});
  // Transition bands a millionth wide: poles so crowded at the band edge
  // that only the prototype's own poles lead the root finding to them.
  for (int n : {29, 30}) out.push_back({"ell", n, 1.0, 60.0});
  out.push_back({"ell", 23, 1.0, 40.0});
  out.push_back({"ch2", 12, 0.0, 60.0});
  out.push_back({"ch2", 11, 0.0, 120.0});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Designs, ZeroLadder, testing::ValuesIn(cases()), caseName);

// With its zeros far out (300 dB of attenuation) the odd elliptic ladder is
// the Chebyshev I ladder of the same ripple, whose four-digit values for
// 0.1 dB are printed in Matthaei, Young and Jones, "Microwave Filters,
// Impedance-Matching Networks, and Coupling Structures", table 4.05-2(a):
// n = 3: 1.0316, 1.1474, 1.0316; n = 5: 1.1468, 1.3712, 1.9750, 1.3712, 1.1468.
TEST(ZeroLadderTable, FarZerosGiveThePublishedChebyshevIValues) {
  const std::vector<std::vector<double>> table = {{1.0316, 1.1474, 1.0316},
                                                  {1.1468, 1.3712, 1.9750, 1.3712, 1.1468}};
  for (const auto& row : table) {
    const int n = static_cast<int>(row.size());
    const LadderPrototype l = numerics::ellipticLadder(n, 0.1, 300.0);
    ASSERT_EQ(l.g.size(), row.size());
    for (size_t k = 0; k < row.size(); ++k) {
      EXPECT_NEAR(l.g[k] / row[k], 1.0, 1e-4) << "n=" << n << " g" << k + 1;
      EXPECT_LT(l.tank[k], 1e-4) << "n=" << n << " tank " << k + 1;
    }
  }
}

// A response that no ladder of this form realises is refused, never
// returned with a negative element: odd Chebyshev II ladders of low
// attenuation leave a negative shunt capacitor in every removal order.
TEST(ZeroLadderRefusal, UnrealisableDesignsThrow) {
  EXPECT_THROW(numerics::chebyshev2Ladder(7, 40.0), std::runtime_error);
  EXPECT_THROW(numerics::chebyshev2Ladder(11, 50.0), std::runtime_error);
  EXPECT_THROW(numerics::chebyshev2Ladder(0, 40.0), std::invalid_argument);
  EXPECT_THROW(numerics::chebyshev2Ladder(5, 2.0), std::invalid_argument);
  EXPECT_THROW(numerics::chebyshev2Ladder(5, std::nan("")), std::invalid_argument);
  EXPECT_THROW(numerics::ellipticLadder(31, 0.1, 40.0), std::invalid_argument);
  EXPECT_THROW(numerics::chebyshev2Ladder(31, 200.0), std::invalid_argument);
  EXPECT_ANY_THROW(numerics::ellipticLadder(5, 3.0, 1.0));
}

}  // namespace
