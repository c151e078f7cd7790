#include "numerics/ladder_synthesis.h"

#include <cmath>
#include <stdexcept>

#include <gmpxx.h>

#include "darlington.h"

namespace numerics {
namespace {

using mp::Cx;
using mp::Poly;
using mp::Real;

Real toReal(const mpq_class& q) { return Real(q.get_mpq_t()); }

Poly sPower(size_t m) {
  Poly p(m + 1, Real(0));
  p.back() = 1;
  return p;
}

// theta_k = (2k - 1) pi / (2n), k = 1 ... n: the angles of the Butterworth
// and Chebyshev closed forms.
Real angle(int k, int n) { return mp::pi() * (2 * k - 1) / (2 * n); }

// Poles -a sin(theta_k) + j b cos(theta_k): Butterworth with a = b = 1,
// Chebyshev I with a = sinh(A), b = cosh(A).
Poly ellipseDenominator(int n, const Real& a, const Real& b) {
  std::vector<Cx> poles;
  for (int k = 1; k <= n; ++k) {
    const Real t = angle(k, n);
    poles.push_back({-a * mp::sine(t), b * mp::cosine(t)});
  }
  return mp::fromRoots(poles);
}

// The reverse Bessel polynomial: coefficient k is (2n - k)! / (2^(n-k) k! (n-k)!).
std::vector<mpz_class> reverseBessel(int n) {
  std::vector<mpz_class> c(n + 1);
  c[n] = 1;
  for (int k = n; k > 0; --k) {
    // c[k-1] / c[k] = (2n - k + 1) * k / (2 * (n - k + 1))
    mpz_class next = c[k] * (2 * n - k + 1) * k;
    c[k - 1] = next / (2 * (n - k + 1));
  }
  return c;
}

// |p(jw)|^2 as a polynomial in x = w^2.
std::vector<mpz_class> squaredMagnitude(const std::vector<mpz_class>& p) {
  const size_t n = p.size() - 1;
  std::vector<mpz_class> a(n + 1, 0);
  for (size_t i = 0; i <= n; ++i)
    for (size_t j = 0; j <= n; ++j) {
      if ((i + j) % 2 != 0) continue;
      // p(s) p(-s) holds (-1)^j p_i p_j s^(i+j), and s^2 = -x.
      const size_t k = (i + j) / 2;
      const bool negative = ((j + k) % 2) == 1;
      a[k] += negative ? mpz_class(-p[i] * p[j]) : mpz_class(p[i] * p[j]);
    }
  return a;
}

// The minimum-phase reflection numerator for |N(jw)|^2 proportional to
// K(w^2): s^m0 (m0 the multiplicity of the root x = 0) times the
// left-half-plane factor of the rest.
Poly reflectionNumerator(const Poly& K, size_t m0) {
  const Poly rest(K.begin() + static_cast<long>(m0), K.end());
  return mp::multiply(sPower(m0), detail::leftHalfPlaneFactor(rest));
}

size_t zeroRootMultiplicity(const RationalPoly& K) {
  size_t m0 = 0;
  while (m0 < K.size() && K[m0] == 0) ++m0;
  return m0;
}

// w with |theta_n(jw)|^2 = 2 theta_n(0)^2: Newton from w^2 = 0 on a
// polynomial with positive coefficients approaches the root from above.
Real besselHalfPowerFrequency(const std::vector<mpz_class>& a) {
  Poly A;
  for (const auto& c : a) A.push_back(Real(c.get_mpz_t()));
  const Real target = 2 * A.front();
  const Real eps = mp::tolerance(Real::default_precision() - 10);
  Real x(0);
  for (int step = 0; step < 10000; ++step) {
    const auto [value, slope] = mp::evaluate(A, Cx{x, Real(0)});
    const Real dx = (value.re - target) / slope.re;
    x -= dx;
    if (abs(dx) <= eps * abs(x)) return sqrt(x);
  }
  throw std::runtime_error("the Bessel half-power frequency did not converge");
}

}  // namespace

LadderPrototype butterworthLadder(int n) {
  detail::requireLadderOrder(n);
  mp::WorkingPrecision digits(detail::ladderDigits(n));
  // |S11|^2 = w^(2n) / (1 + w^(2n)): N = s^n.
  return detail::cauerLadder(ellipseDenominator(n, Real(1), Real(1)), sPower(n));
}

LadderPrototype chebyshev1Ladder(int n, double rippleDb) {
  detail::requireLadderOrder(n);
  if (!(rippleDb > 0) || !std::isfinite(rippleDb))
    throw std::invalid_argument("the Chebyshev ripple must be a positive number of dB");
  mp::WorkingPrecision digits(detail::ladderDigits(n) + 20);
  const Real eps = sqrt(mp::exponential(mp::fromDouble(rippleDb) * mp::logarithm(Real(10)) / 10) - 1);
  const Real u = 1 / eps;
  // exp(asinh(1/eps) / n)
  const Real eA = mp::nthRoot(u + sqrt(u * u + 1), n);
  const Poly D = ellipseDenominator(n, (eA - 1 / eA) / 2, (eA + 1 / eA) / 2);
  // |S11|^2 is proportional to T_n(w)^2: N has the zeros of T_n on the
  // imaginary axis, s = j cos(theta_k).
  std::vector<Cx> zeros;
  for (int k = 1; k <= n; ++k) zeros.push_back({Real(0), mp::cosine(angle(k, n))});
  return detail::cauerLadder(D, mp::fromRoots(zeros));
}

LadderPrototype besselLadder(int n, BesselNorm norm) {
  detail::requireLadderOrder(n);
  mp::WorkingPrecision digits(detail::ladderDigits(n));
  const auto theta = reverseBessel(n);
  auto A = squaredMagnitude(theta);
  Poly D;
  for (const auto& c : theta) D.push_back(Real(c.get_mpz_t()));
  // |N(jw)|^2 is proportional to |theta(jw)|^2 - theta(0)^2, which has the
  // simple root w^2 = 0.
  Poly K;
  for (size_t k = 1; k < A.size(); ++k) K.push_back(Real(A[k].get_mpz_t()));
  LadderPrototype ladder = detail::cauerLadder(D, mp::multiply(sPower(1), detail::leftHalfPlaneFactor(K)));
  // The delay ladder scaled: poles multiplied by c scale every element by 1/c.
  Real factor(1);
  if (norm == BesselNorm::Phase) factor = mp::nthRoot(Real(theta[0].get_mpz_t()), n);
  if (norm == BesselNorm::Mag) factor = besselHalfPowerFrequency(A);
  const double f = factor.convert_to<double>();
  for (double& g : ladder.g) g *= f;
  return ladder;
}

LadderPrototype ladderFromCharacteristic(const RationalPoly& K) {
  const int n = static_cast<int>(K.size()) - 1;
  detail::requireLadderOrder(n);
  if (K.back() == 0) throw std::invalid_argument("the characteristic's top coefficient is 0");
  mp::WorkingPrecision digits(detail::ladderDigits(n));
  Poly k, onePlusK;
  for (const auto& c : K) k.push_back(toReal(c));
  onePlusK = k;
  onePlusK.front() += 1;
  const Poly D = detail::leftHalfPlaneFactor(onePlusK);
  return detail::cauerLadder(D, reflectionNumerator(k, zeroRootMultiplicity(K)));
}

}  // namespace numerics
