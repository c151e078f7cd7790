#include "mp_real.h"

#include <cmath>
#include <stdexcept>

namespace numerics::mp {

WorkingPrecision::WorkingPrecision(unsigned digits10)
    : saved_(Real::default_precision()), digits_(digits10) {
  Real::default_precision(digits10);
}

WorkingPrecision::~WorkingPrecision() { Real::default_precision(saved_); }

Real tolerance(unsigned digits10) { return Real("1e-" + std::to_string(digits10)); }

Real fromDouble(double x) {
  Real r(0);
  r = x;  // exact: a double has few enough bits
  return r;
}

// Gauss-Legendre (arithmetic-geometric mean) iteration: the digits double
// with every step.
Real pi() {
  const Real eps = tolerance(Real::default_precision() + 5);
  Real a(1), b = 1 / sqrt(Real(2)), t = Real(1) / 4, p(1);
  while (abs(a - b) > eps) {
    const Real next = (a + b) / 2;
    b = sqrt(a * b);
    t -= p * (a - next) * (a - next);
    p *= 2;
    a = next;
  }
  return (a + b) * (a + b) / (4 * t);
}

// Halve the argument until the Taylor series is short, then square back;
// the squarings double the relative error each, so extra digits go in first.
Real exponential(const Real& x) {
  const unsigned digits = Real::default_precision();
  constexpr int kHalvings = 48;
  WorkingPrecision guarded(digits + 20);
  Real y(x);
  for (int i = 0; i < kHalvings; ++i) y /= 2;
  const Real eps = tolerance(digits + 20);
  Real term(1), sum(1);
  for (int k = 1; abs(term) > eps; ++k) {
    term *= y / k;
    sum += term;
  }
  for (int i = 0; i < kHalvings; ++i) sum *= sum;
  return sum;
}

// Newton's method on exp(y) = x from the double estimate: y <- y - 1 + x exp(-y).
Real logarithm(const Real& x) {
  if (!(x > 0)) throw std::domain_error("logarithm of a non-positive number");
  long exponent2 = 0;
  const double mantissa = mpf_get_d_2exp(&exponent2, x.backend().data());
  Real y = fromDouble(std::log(mantissa) + static_cast<double>(exponent2) * std::log(2.0));
  const Real eps = tolerance(Real::default_precision() - 2);
  for (int step = 0; step < 64; ++step) {
    const Real dy = x * exponential(-y) - 1;
    y += dy;
    if (abs(dy) <= eps * (1 + abs(y))) return y;
  }
  throw std::runtime_error("logarithm did not converge");
}

Real nthRoot(const Real& x, int n) { return exponential(logarithm(x) / n); }

namespace {

// sum of (-1)^k x^(2k + start) / (2k + start)!, for |x| <= pi / 2.
Real alternatingSeries(const Real& x, int start) {
  const Real eps = tolerance(Real::default_precision() + 5);
  const Real x2 = x * x;
  Real term = start == 0 ? Real(1) : Real(x);
  Real sum = term;
  for (int k = start + 1; abs(term) > eps; k += 2) {
    term = -term * x2 / (Real(k) * Real(k + 1));
    sum += term;
  }
  return sum;
}

}  // namespace

Real sine(const Real& x) {
  const Real halfPi = pi() / 2;
  if (x < 0 || x > halfPi) {
    // Reduce to [0, pi/2] by symmetry; the synthesis only needs this range
    // and its mirror images.
    const Real p = pi();
    if (x < 0) return -sine(-x);
    if (x <= p) return sine(p - x);
    throw std::domain_error("sine argument beyond pi");
  }
  return alternatingSeries(x, 1);
}

Real cosine(const Real& x) {
  const Real halfPi = pi() / 2;
  if (x < 0) return cosine(-x);
  if (x > halfPi) return -sine(x - halfPi);
  return alternatingSeries(x, 0);
}

Cx operator+(const Cx& a, const Cx& b) { return {a.re + b.re, a.im + b.im}; }
Cx operator-(const Cx& a, const Cx& b) { return {a.re - b.re, a.im - b.im}; }
Cx operator*(const Cx& a, const Cx& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Cx operator/(const Cx& a, const Cx& b) {
  const Real d = b.re * b.re + b.im * b.im;
  if (d == 0) throw std::domain_error("complex division by zero");
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
Real abs(const Cx& a) { return boost::multiprecision::sqrt(a.re * a.re + a.im * a.im); }

Cx sqrt(const Cx& a) {
  const Real r = abs(a);
  if (r == 0) return {Real(0), Real(0)};
  // Take the larger part from the half-angle formula and the other from
  // im = 2 re * im_root, so nothing cancels.
  if (a.re >= 0) {
    const Real re = boost::multiprecision::sqrt((r + a.re) / 2);
    return {re, a.im / (2 * re)};
  }
  Real im = boost::multiprecision::sqrt((r - a.re) / 2);
  if (a.im < 0) im = -im;
  return {a.im / (2 * im), im};
}

}  // namespace numerics::mp
