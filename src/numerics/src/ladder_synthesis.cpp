#include "numerics/ladder_synthesis.h"

#include <cmath>
#include <numbers>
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

// Butterworth and Chebyshev I have closed forms (Takahasi 1951; as given
// in Matthaei, Young and Jones, "Microwave Filters, Impedance-Matching
// Networks, and Coupling Structures", 1964, sec. 4.05): products and
// quotients of positive numbers, exact to a few units in the last place of
// a double at every order, where the Darlington synthesis has to carry
// hundreds of digits through the continued fraction to get as far.
namespace {

// sin((2k - 1) pi / (2n)), k = 1 ... n.
double oddSine(int k, int n) { return std::sin((2 * k - 1) * std::numbers::pi / (2 * n)); }

}  // namespace

LadderPrototype butterworthLadder(int n) {
  detail::requireLadderOrder(n);
  LadderPrototype ladder;
  for (int k = 1; k <= n; ++k) ladder.g.push_back(2 * oddSine(k, n));
  return ladder;
}

LadderPrototype chebyshev1Ladder(int n, double rippleDb) {
  detail::requireLadderOrder(n);
  if (!(rippleDb > 0) || !std::isfinite(rippleDb))
    throw std::invalid_argument("the Chebyshev ripple must be a positive number of dB");
  // beta = ln(coth(ripple ln(10) / 40)), gamma = sinh(beta / 2n);
  // g1 = 2 a1 / gamma, g_k = 4 a_(k-1) a_k / (b_(k-1) g_(k-1)) with
  // a_k = sin((2k - 1) pi / 2n), b_k = gamma^2 + sin^2(k pi / n).
  const double beta = std::log(1 / std::tanh(rippleDb * std::numbers::ln10 / 40));
  const double gamma = std::sinh(beta / (2 * n));
  LadderPrototype ladder;
  ladder.g.push_back(2 * oddSine(1, n) / gamma);
  for (int k = 2; k <= n; ++k) {
    const double s = std::sin((k - 1) * std::numbers::pi / n);
    ladder.g.push_back(4 * oddSine(k - 1, n) * oddSine(k, n) / ((gamma * gamma + s * s) * ladder.g.back()));
  }
  // The tabulated g(n+1) = coth^2(beta / 4) of an even order, a conductance.
  if (n % 2 == 0) ladder.load = std::pow(std::tanh(beta / 4), 2);
  return ladder;
}

LadderPrototype besselLadder(int n, BesselNorm norm) {
  detail::requireLadderOrder(n);
  // The continued fraction loses about 3.3 digits per order at order 100.
  const unsigned digits = 40 + 17 * static_cast<unsigned>(n) / 5;
  return detail::withRisingPrecision(n, digits, [&] {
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
  });
}

LadderPrototype ladderFromCharacteristic(const RationalPoly& K) {
  const int n = static_cast<int>(K.size()) - 1;
  detail::requireLadderOrder(n);
  if (K.back() == 0) throw std::invalid_argument("the characteristic's top coefficient is 0");
  // The optimum-L continued fraction loses about one digit per order.
  const unsigned digits = 60 + 6 * static_cast<unsigned>(n) / 5;
  return detail::withRisingPrecision(n, digits, [&] {
    Poly k, onePlusK;
    for (const auto& c : K) k.push_back(toReal(c));
    onePlusK = k;
    onePlusK.front() += 1;
    const Poly D = detail::leftHalfPlaneFactor(onePlusK);
    return detail::cauerLadder(D, reflectionNumerator(k, zeroRootMultiplicity(K)));
  });
}

}  // namespace numerics
