#include "numerics/elliptic_functions.h"

#include <boost/math/special_functions/ellint_rf.hpp>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace numerics {
namespace {

struct Theta {
  double halfPowerSum;  // sum over n >= 0 of q^(n(n+1)): theta2 = 2 q^(1/4) * this
  double theta3;
  double theta4;
};

// Theta functions at zero argument for a small nome (q <= exp(-pi)), where
// six terms already reach double precision.
Theta thetaAtZero(double q) {
  Theta t{1.0, 1.0, 1.0};
  double sign = -1.0;
  // The powers by running products (q^((n+1)^2) = q^(n^2) q^(2n+1)): a pow
  // call per term cost more than the rest of an elliptic design's setup.
  double square = q;     // q^(n^2)
  double qToN = q;       // q^n
  double oddStep = q;    // q^(2n - 1)
  for (int n = 1; n <= 6; ++n) {
    t.halfPowerSum += square * qToN;
    const double term = 2.0 * square;
    t.theta3 += term;
    t.theta4 += sign * term;
    sign = -sign;
    oddStep *= q * q;
    square *= oddStep;
    qToN *= q;
  }
  return t;
}

// k = theta2^2 / theta3^2 and k' = theta4^2 / theta3^2 for the nome
// exp(-pi r), r >= 1; sqrt(q) comes from the exponent, not from q.
Modulus modulusFromSmallNome(double r) {
  const double q = std::exp(-std::numbers::pi * r);
  const Theta t = thetaAtZero(q);
  const double ratio = t.halfPowerSum / t.theta3;
  const double k = 4.0 * std::exp(-std::numbers::pi * r / 2.0) * ratio * ratio;
  const double kc = (t.theta4 / t.theta3) * (t.theta4 / t.theta3);
  return {k, kc};
}

}  // namespace

Modulus modulusOf(double k) { return {k, std::sqrt((1.0 - k) * (1.0 + k))}; }

Modulus complementOf(Modulus m) { return {m.kc, m.k}; }

double ellipticK(Modulus m) { return boost::math::ellint_rf(0.0, m.kc * m.kc, 1.0); }

double ellipticF(double sinPhi, double cosPhi, Modulus m) {
  const double c2 = cosPhi * cosPhi;
  return sinPhi * boost::math::ellint_rf(c2, c2 + m.kc * m.kc * sinPhi * sinPhi, 1.0);
}

Modulus modulusFromPeriodRatio(double tau) {
  if (!(tau > 0.0) || !std::isfinite(tau)) {
    throw std::domain_error("the quarter-period ratio must be finite and above 0");
  }
  // The nome exp(-pi tau) is small for tau >= 1; below that its complement
  // exp(-pi / tau) is, and it yields the exchanged modulus.
  if (tau >= 1.0) return modulusFromSmallNome(tau);
  return complementOf(modulusFromSmallNome(1.0 / tau));
}

LandenChain::LandenChain(Modulus m) {
  if (!(m.kc > 0.0)) throw std::range_error("the modulus is too close to 1 for double precision");
  // k_{n+1} = (k_n / (1 + k'_n))^2 and k'_{n+1} = 2 sqrt(k'_n) / (1 + k'_n):
  // neither form cancels, so both stay exact to rounding. The moduli shrink
  // quadratically; at 1e-10 the remaining correction is below 1e-20.
  double k = m.k;
  double kc = m.kc;
  for (int step = 0; step < 64 && k > 1e-10; ++step) {
    const double next = (k / (1.0 + kc)) * (k / (1.0 + kc));
    kc = 2.0 * std::sqrt(kc) / (1.0 + kc);
    k = next;
    moduli_.push_back(k);
  }
}

std::complex<double> LandenChain::cd(std::complex<double> u) const {
  // For a negligible modulus cd(uK, k) is cos(u pi / 2); each ascending
  // step w <- (1 + k_n) w / (1 + k_n w^2) returns to the previous modulus.
  // The division is written out: the values here are of the size of the
  // prototype's pole radii, far from overflow, so the library's scaled
  // complex division (the largest cost of an elliptic design) buys nothing.
  std::complex<double> w = std::cos(u * (std::numbers::pi / 2.0));
  for (auto it = moduli_.rbegin(); it != moduli_.rend(); ++it) {
    const std::complex<double> denominator = 1.0 + *it * w * w;
    w = (1.0 + *it) * w * std::conj(denominator) / std::norm(denominator);
  }
  return w;
}

double LandenChain::cdReal(double u) const {
  double w = std::cos(u * (std::numbers::pi / 2.0));
  for (auto it = moduli_.rbegin(); it != moduli_.rend(); ++it) {
    w = (1.0 + *it) * w / (1.0 + *it * w * w);
  }
  return w;
}

}  // namespace numerics
