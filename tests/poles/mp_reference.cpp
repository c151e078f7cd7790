#include "mp_reference.h"

#include <stdexcept>
#include <string>

namespace mpref {

Cx operator+(const Cx& a, const Cx& b) { return {a.re + b.re, a.im + b.im}; }
Cx operator-(const Cx& a, const Cx& b) { return {a.re - b.re, a.im - b.im}; }
Cx operator*(const Cx& a, const Cx& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Cx operator/(const Cx& a, const Cx& b) {
  const Real d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
Real abs(const Cx& a) { return sqrt(a.re * a.re + a.im * a.im); }
Cx fromDouble(std::complex<double> z) { return {Real(z.real()), Real(z.imag())}; }
std::complex<double> toDouble(const Cx& z) {
  return {z.re.convert_to<double>(), z.im.convert_to<double>()};
}

double relativeError(std::complex<double> a, const Cx& b) {
  return (abs(fromDouble(a) - b) / abs(b)).convert_to<double>();
}

Real pi() { return boost::math::constants::pi<Real>(); }

Real fromDb(double db) { return sqrt(pow(Real(10), Real(db) / 10) - 1); }

namespace {

const Real& tiny() {
  static const Real t = pow(Real(10), -100);
  return t;
}

Cx scaled(const Cx& a, const Real& s) { return {a.re * s, a.im * s}; }

// Butterworth angle of pair k, (2k + n - 1) pi / (2n), as cos and sin.
std::pair<Real, Real> butterworthCosSin(int n, int k) {
  const Real theta = Real(2 * k + n - 1) * pi() / (2 * n);
  return {cos(theta), sin(theta)};
}

}  // namespace

std::vector<Cx> butterworthPairs(int n) {
  std::vector<Cx> out;
  for (int k = (n + 1) / 2 + 1; k <= n; ++k) {
    const auto [c, s] = butterworthCosSin(n, k);
    out.push_back({-c, -s});
  }
  return out;
}

std::vector<Cx> chebyshev1Pairs(int n, double rippleDb) {
  const Real a = asinh(1 / fromDb(rippleDb)) / n;
  std::vector<Cx> out;
  for (const Cx& p : butterworthPairs(n)) out.push_back({sinh(a) * p.re, cosh(a) * p.im});
  return out;
}

Real chebyshev1RealPole(int n, double rippleDb) { return sinh(asinh(1 / fromDb(rippleDb)) / n); }

Real chebyshev2StopEdge(int n, double attDb) { return cosh(acosh(fromDb(attDb)) / n); }

std::vector<Cx> chebyshev2Pairs(int n, double attDb, const Real& stopEdge) {
  // Reciprocals, scaled to the stop edge, of the poles of a Chebyshev I
  // response whose ripple factor is 1/E.
  const Real mu = asinh(fromDb(attDb)) / n;
  std::vector<Cx> out;
  for (int k = n / 2; k >= 1; --k) {  // lowest Q first
    const Real angle = Real(2 * k - 1) * pi() / (2 * n);
    const Cx lower{-sinh(mu) * sin(angle), -cosh(mu) * cos(angle)};
    const Cx p = Cx{stopEdge, Real(0)} / lower;  // upper left-half-plane pole
    out.push_back({-p.re, p.im});
  }
  return out;
}

// ---- Bessel ----

namespace {

std::vector<Real> reverseBesselCoefficients(int n) {  // a_k of s^k, k = 0..n
  std::vector<Real> a(n + 1);
  for (int k = 0; k <= n; ++k) {
    a[k] = boost::math::factorial<Real>(2 * n - k) /
           (pow(Real(2), n - k) * boost::math::factorial<Real>(k) *
            boost::math::factorial<Real>(n - k));
  }
  return a;
}

std::pair<Cx, Cx> hornerWithSlope(const std::vector<Real>& a, const Cx& z) {
  Cx p{a.back(), Real(0)}, d{Real(0), Real(0)};
  for (int k = static_cast<int>(a.size()) - 2; k >= 0; --k) {
    d = d * z + p;
    p = p * z + Cx{a[k], Real(0)};
  }
  return {p, d};
}

void requireClose(const Real& got, const Real& want, const char* what, int n) {
  if (abs(got - want) > pow(Real(10), -60) * abs(want)) {
    throw std::runtime_error(std::string("reference Bessel roots incomplete (") + what +
                             ") at order " + std::to_string(n));
  }
}

}  // namespace

std::vector<Cx> besselDelayRoots(int n, const std::vector<std::complex<double>>& guesses) {
  const auto a = reverseBesselCoefficients(n);
  std::vector<Cx> roots;
  for (auto g : guesses) {
    Cx z = fromDouble(g);
    for (int it = 0; it < 200; ++it) {
      const auto [p, d] = hornerWithSlope(a, z);
      const Cx step = p / d;
      z = z - step;
      if (abs(step) < tiny() * abs(z)) break;
    }
    roots.push_back(z);
  }
  // Vieta: sum of roots -n(n+1)/2, sum of reciprocals -1, product (-1)^n a0.
  Cx sum{Real(0), Real(0)}, reciprocals{Real(0), Real(0)}, product{Real(1), Real(0)};
  for (const Cx& z : roots) {
    sum = sum + z;
    reciprocals = reciprocals + Cx{Real(1), Real(0)} / z;
    product = product * Cx{-z.re, -z.im};
  }
  requireClose(sum.re, Real(-n * (n + 1)) / 2, "sum", n);
  requireClose(reciprocals.re, Real(-1), "reciprocal sum", n);
  requireClose(product.re, a[0], "product", n);
  return roots;
}

Real besselPhaseScale(int n) {
  return exp(-log(reverseBesselCoefficients(n)[0]) / n);
}

Real besselMagScale(int n, const std::vector<Cx>& delayRoots) {
  // Solve L(w) = sum log(|jw - z|^2 / |z|^2) = log 2: bisection to a few
  // digits, then Newton steps with L'(w) = sum 2 (w - Im z) / |jw - z|^2.
  auto excessAndSlope = [&](const Real& w) {
    Real s = -log(Real(2)), d = 0;
    for (const Cx& z : delayRoots) {
      const Real dy = w - z.im;
      const Real d2 = z.re * z.re + dy * dy;
      s += log(d2 / (z.re * z.re + z.im * z.im));
      d += 2 * dy / d2;
    }
    return std::pair<Real, Real>{s, d};
  };
  Real lo = 0, hi = sqrt(Real(2 * n));
  while (excessAndSlope(hi).first < 0) hi *= 2;
  for (int it = 0; it < 40; ++it) {
    const Real mid = (lo + hi) / 2;
    (excessAndSlope(mid).first < 0 ? lo : hi) = mid;
  }
  Real w = (lo + hi) / 2;
  for (int it = 0; it < 20; ++it) {
    const auto [e, d] = excessAndSlope(w);
    const Real step = e / d;
    w -= step;
    if (abs(step) < tiny() * w) break;
  }
  return 1 / w;
}

// ---- elliptic ----

namespace {

Real agm(Real a, Real b) {
  for (int it = 0; it < 200 && abs(a - b) > tiny() * a; ++it) {
    const Real m = (a + b) / 2;
    b = sqrt(a * b);
    a = m;
  }
  return a;
}

// Completes K(k) and K(k') for a modulus given with its complement.
std::pair<Real, Real> quarterPeriods(const Real& k, const Real& kc) {
  return {pi() / (2 * agm(1, kc)), pi() / (2 * agm(1, k))};
}

// theta2(z) and theta3(z) for the nome q; z = 0 gives the null values.
std::pair<Real, Real> theta23(const Real& q, const Real& z) {
  Real t2 = 0, t3 = 1;
  const Real small = pow(Real(10), -125);
  for (int m = 0; m < 100000; ++m) {
    const Real half = Real(m) + Real(1) / 2;
    const Real w2 = pow(q, half * half);
    const Real w3 = pow(q, Real(m + 1) * (m + 1));
    t2 += 2 * w2 * cos((2 * m + 1) * z);
    t3 += 2 * w3 * cos(2 * (m + 1) * z);
    if (w2 < small) break;
  }
  return {t2, t3};
}

// R_n(w) up to its constant and d/dw log R_n(w).
std::pair<Cx, Cx> rationalAndLogSlope(const Elliptic& d, int n, const Cx& w) {
  const Cx one{Real(1), Real(0)};
  const Cx w2 = w * w;
  Cx r = (n % 2 == 1) ? w : one;
  Cx slope = (n % 2 == 1) ? one / w : Cx{Real(0), Real(0)};
  for (std::size_t i = 0; i < d.zeros.size(); ++i) {
    const Real zeta = 1 / (d.k * d.zeros[i]);  // passband zero of R
    const Cx a = w2 - Cx{zeta * zeta, Real(0)};
    const Cx b = w2 - Cx{d.zeros[i] * d.zeros[i], Real(0)};
    r = r * a / b;
    const Cx twoW = w + w;
    slope = slope + twoW / a - twoW / b;
  }
  return {r, slope};
}

Real normalisation(const Elliptic& d, int n) {
  return 1 / abs(rationalAndLogSlope(d, n, {Real(1), Real(0)}).first);
}

}  // namespace

Elliptic ellipticDesign(int n, double rippleDb, double attDb) {
  Elliptic d;
  d.eps = fromDb(rippleDb);
  const Real k1 = d.eps / fromDb(attDb);
  const auto [bigK1, bigK1c] = quarterPeriods(k1, sqrt(1 - k1 * k1));
  // Degree equation through the nome: q = q1^(1/n).
  const Real q = exp(-pi() * bigK1c / (n * bigK1));
  const auto [t2, t3] = theta23(q, 0);
  d.k = (t2 / t3) * (t2 / t3);
  for (int i = 1; i <= n / 2; ++i) {
    // cd(u K, k) = (theta3 / theta2) theta2(pi u / 2) / theta3(pi u / 2).
    const auto [a2, a3] = theta23(q, pi() * Real(2 * i - 1) / (2 * n));
    const Real cd = (t3 / t2) * a2 / a3;
    d.zeros.push_back(1 / (d.k * cd));
  }
  return d;
}

std::vector<Cx> ellipticPoles(const Elliptic& d, int n, const std::vector<std::complex<double>>& guesses) {
  const Real c = normalisation(d, n);
  const Real e2c2 = d.eps * d.eps * c * c;
  std::vector<Cx> out;
  for (auto g : guesses) {
    Cx w{Real(g.imag()), Real(-g.real())};  // w = s / j
    for (int it = 0; it < 200; ++it) {
      const auto [r, slope] = rationalAndLogSlope(d, n, w);
      const Cx r2 = r * r;
      const Cx f = Cx{Real(1), Real(0)} + scaled(r2, e2c2);
      const Cx df = scaled(r2 * slope, 2 * e2c2);
      const Cx step = f / df;
      w = w - step;
      if (abs(step) < tiny() * abs(w)) break;
    }
    const Cx s{-w.im, w.re};  // s = j w
    if (s.re >= 0) throw std::runtime_error("reference elliptic pole left the left half plane at order " + std::to_string(n));
    for (const Cx& other : out) {
      if (abs(other - s) < pow(Real(10), -30) * abs(s)) {
        throw std::runtime_error("two elliptic poles polished to the same root at order " + std::to_string(n));
      }
    }
    out.push_back(s);
  }
  return out;
}

Real ellipticPowerGain(const Elliptic& d, int n, const Real& w) {
  const Real c = normalisation(d, n);
  const Real r = rationalAndLogSlope(d, n, {w, Real(0)}).first.re * c;
  return 1 / (1 + d.eps * d.eps * r * r);
}

}  // namespace mpref
