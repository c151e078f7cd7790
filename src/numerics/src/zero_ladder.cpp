// Ladders with finite transmission zeros by zero shifting (see
// ladder_synthesis.h), after the classical procedure of Darlington
// synthesis with partial removal (e.g. Temes and Mitra, "Modern Filter
// Theory and Design", ch. on ladder synthesis; Saal and Ulbrich, "On the
// design of filters by synthesis", IRE Trans. CT-5, 1958).
#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <stdexcept>
#include <string>

#include "darlington.h"
#include "numerics/chebyshev2.h"
#include "numerics/elliptic.h"

namespace numerics {
namespace {

using mp::Cx;
using mp::Poly;
using mp::Real;

// K = |S11 / S21|^2 by its zeros and poles in x = w^2.
struct Characteristic {
  int originZeros = 0;                // factors s of the reflection numerator F
  std::vector<double> reflection;     // x > 0 of the other reflection zeros
  std::vector<double> transmission;   // x > 0 of the finite transmission zeros
  double edgeValue = 1.0;             // K(1)
  // x = -s^2 of the prototype's poles s: the roots of 1 + K, one per pole,
  // where the closed form puts them (the root finding's estimates).
  std::vector<std::complex<double>> poles;
};

// w^2 = x moved by the even-order modification (modifiedSquare), for a real
// x or a pole's complex one.
template <typename X>
X modified(X x, double z1Square, double p1Square) {
  return (1 - 1 / p1Square) * (x - z1Square) / ((1 - z1Square) * (X(1) - x / p1Square));
}

std::vector<std::complex<double>> squaredPoles(const Zpk& prototype) {
  std::vector<std::complex<double>> x;
  for (const auto& s : prototype.poles) x.push_back(-s * s);
  return x;
}

Characteristic modifiedEvenOrder(Characteristic c) {
  const auto highest = std::max_element(c.transmission.begin(), c.transmission.end());
  const double p1 = *highest;
  c.transmission.erase(highest);
  double z1 = 0.0;
  if (c.originZeros == 0) {
    const auto lowest = std::min_element(c.reflection.begin(), c.reflection.end());
    z1 = *lowest;
    c.reflection.erase(lowest);
    c.originZeros = 2;
  }
  for (double& x : c.reflection) x = modifiedSquare(x, z1, p1);
  for (double& x : c.transmission) x = modifiedSquare(x, z1, p1);
  for (auto& x : c.poles) x = modified(x, z1, p1);
  return c;
}

// prod (r - x)^2 over the roots, in powers of x.
Poly squaredProduct(const std::vector<double>& roots) {
  Poly p{Real(1)};
  for (double r : roots) {
    const Real a = mp::fromDouble(r);
    p = mp::multiply(p, Poly{a * a, -2 * a, Real(1)});
  }
  return p;
}

Real valueAtOne(const Poly& p) {
  Real v(0);
  for (const Real& c : p) v += c;
  return v;
}

// p / (s^2 + w); the remainder must be rounding, against the size of the
// coefficients that went into it.
Poly divideByPair(const Poly& p, const Real& w) {
  const size_t d = p.size() - 1;
  Poly q(d - 1, Real(0));
  for (size_t j = d; j >= 2; --j) q[j - 2] = p[j] - (j + 2 <= d ? Real(w * q[j]) : Real(0));
  Real size(0);
  for (const Real& c : p) size = std::max(size, Real(abs(c)));
  const Real tolerance = mp::tolerance(Real::default_precision() / 2) * size;
  for (size_t j = 0; j < 2; ++j) {
    const Real taken = j < q.size() ? Real(w * q[j]) : Real(0);
    if (abs(p[j] - taken) > tolerance)
      throw std::runtime_error("a transmission zero does not come out of the ladder");
  }
  return q;
}

// The purely imaginary value of a reactance at one of its zeros or poles,
// as the real factor of j: the real part must be rounding.
Real imaginaryPart(const Cx& value) {
  if (abs(value.re) > abs(value) * mp::tolerance(Real::default_precision() / 2))
    throw std::runtime_error("the input immittance is not a reactance at a transmission zero");
  return value.im;
}

Poly minus(const Poly& a, const Real& g, const Poly& b) {
  // a - g s b
  Poly r = a;
  if (r.size() < b.size() + 1) r.resize(b.size() + 1, Real(0));
  for (size_t j = 0; j < b.size(); ++j) r[j + 1] -= g * b[j];
  while (r.size() > 1 && r.back() == 0) r.pop_back();
  return r;
}

void requirePositive(const Real& value) {
  if (!(value > 0)) throw std::runtime_error("a ladder element is not positive");
}

// Y = A / B: a shunt capacitor partly taken so that the rest vanishes at
// j wz, then the tank that the impedance's pole there is.
void removeZero(Poly& A, Poly& B, double wzSquare, LadderPrototype& ladder) {
  const Real w = mp::fromDouble(wzSquare);
  const Real wz = sqrt(w);
  const Cx jw{Real(0), wz};
  const Real c = imaginaryPart(mp::evaluate(A, jw).value / mp::evaluate(B, jw).value) / wz;
  requirePositive(c);
  Poly A1 = divideByPair(minus(A, c, B), w);
  const Real twoK = imaginaryPart(mp::evaluate(B, jw).value / mp::evaluate(A1, jw).value) / wz;
  requirePositive(twoK);
  Poly B1 = divideByPair(minus(B, twoK, A1), w);
  B1.resize(A1.size() - 1);
  ladder.g.push_back(c.convert_to<double>());
  ladder.tank.push_back(0.0);
  ladder.g.push_back((twoK / w).convert_to<double>());
  ladder.tank.push_back((1 / twoK).convert_to<double>());
  A = std::move(A1);
  B = std::move(B1);
}

// Removal orders to try, in turn, until one leaves every element positive:
// the far zeros at the ends of the ladder and the near ones in the middle
// (as the published elliptic tables arrange them), that arrangement
// mirrored, then falling and rising frequency.
std::vector<std::vector<double>> removalOrders(std::vector<double> zeros) {
  std::sort(zeros.begin(), zeros.end(), std::greater<>());
  std::vector<double> middle(zeros.size());
  size_t front = 0, back = zeros.size();
  for (size_t i = 0; i < zeros.size(); ++i) {
    if (i % 2 == 0) middle[front++] = zeros[i];
    else middle[--back] = zeros[i];
  }
  const std::vector<double> mirrored(middle.rbegin(), middle.rend());
  const std::vector<double> rising(zeros.rbegin(), zeros.rend());
  return {middle, mirrored, zeros, rising};
}

LadderPrototype removeAll(Poly A, Poly B, const std::vector<double>& order) {
  LadderPrototype ladder;
  for (double x : order) removeZero(A, B, x, ladder);
  detail::continuedFraction(detail::track(A), detail::track(B), ladder);
  ladder.tank.resize(ladder.g.size(), 0.0);
  return ladder;
}

LadderPrototype synthesise(int n, const Characteristic& c) {
  mp::WorkingPrecision digits(detail::ladderDigits(n));
  // S11 numerator F = s^m0 prod (s^2 + r), |F(jw)|^2 = x^m0 prod (r - x)^2.
  Poly F{Real(1)};
  for (int i = 0; i < c.originZeros; ++i) F.insert(F.begin(), Real(0));
  for (double r : c.reflection) F = mp::multiply(F, Poly{mp::fromDouble(r), Real(0), Real(1)});
  Poly F2 = squaredProduct(c.reflection);
  for (int i = 0; i < c.originZeros; ++i) F2.insert(F2.begin(), Real(0));
  Poly P2 = squaredProduct(c.transmission);
  const Real scale = valueAtOne(F2) / (mp::fromDouble(c.edgeValue) * valueAtOne(P2));
  Poly E2 = F2;
  for (size_t k = 0; k < P2.size(); ++k) E2[k] += scale * P2[k];
  const Poly E = detail::leftHalfPlaneFactor(E2, c.poles);
  if (E.size() != F.size()) throw std::runtime_error("the reflection and the poles differ in degree");
  Poly A(E.size()), B(E.size() - 1);
  for (size_t k = 0; k < E.size(); ++k) A[k] = E[k] + F[k];
  for (size_t k = 0; k + 1 < E.size(); ++k) B[k] = E[k] - F[k];
  std::string failure;
  auto attempt = [&](const std::vector<double>& order) -> std::optional<LadderPrototype> {
    try {
      return removeAll(A, B, order);
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
    return std::nullopt;
  };
  for (const auto& order : removalOrders(c.transmission))
    if (auto ladder = attempt(order)) return *ladder;
  throw std::runtime_error(failure);
}

double dbToPowerRatio(double dB) { return std::pow(10.0, dB / 10.0) - 1.0; }

}  // namespace

double modifiedSquare(double x, double z1Square, double p1Square) { return modified(x, z1Square, p1Square); }

void requireZeroLadderOrder(int n, const char* response) {
  if (n < 1 || n > kMaxZeroLadderOrder)
    throw std::invalid_argument(std::string(response) + " ladder order " + std::to_string(n) +
                                " out of range (1 to " + std::to_string(kMaxZeroLadderOrder) + ")");
}

LadderPrototype chebyshev2Ladder(int n, double attDb) {
  requireZeroLadderOrder(n, "Chebyshev II");
  if (!(attDb > 0) || !std::isfinite(attDb))
    throw std::invalid_argument("the attenuation must be a positive number of dB");
  const double e2 = dbToPowerRatio(attDb);
  if (!(e2 > 1)) throw std::invalid_argument("the attenuation must be above 3 dB");
  // K = e^2 / T_n(ws / w)^2: every reflection zero at 0, the transmission
  // zeros at ws / cos(theta_k); K(1) = 1 (3 dB) by the choice of ws.
  const double ws = std::cosh(std::acosh(std::sqrt(e2)) / n);
  Characteristic c;
  c.originZeros = n;
  for (int k = 1; k <= n / 2; ++k) {
    const double cosine = std::sin((n - (2 * k - 1)) * M_PI / (2.0 * n));
    c.transmission.push_back(ws * ws / (cosine * cosine));
  }
  c.poles = squaredPoles(cheb2ap(n, attDb, ws));
  return synthesise(n, n % 2 == 0 ? modifiedEvenOrder(c) : c);
}

LadderPrototype ellipticLadder(int n, double rippleDb, double attDb) {
  requireZeroLadderOrder(n, "elliptic");
  // The prototype's zeros 1 / (k z_i) give the reflection zeros z_i.
  const Zpk zpk = ellipap(n, rippleDb, attDb);
  const double k = 1.0 / ellipStopEdge(n, rippleDb, attDb);
  Characteristic c;
  c.originZeros = n % 2;
  c.edgeValue = dbToPowerRatio(rippleDb);
  c.poles = squaredPoles(zpk);
  for (size_t i = 0; i < zpk.zeros.size(); i += 2) {
    const double p = zpk.zeros[i].imag();
    const double z = 1.0 / (k * p);
    c.transmission.push_back(p * p);
    c.reflection.push_back(z * z);
  }
  return synthesise(n, n % 2 == 0 ? modifiedEvenOrder(c) : c);
}

}  // namespace numerics
