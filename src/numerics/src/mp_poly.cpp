#include "mp_poly.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "root_estimates.h"

namespace numerics::mp {

namespace {

// p times s^2 + b s + c (or, with a zero `square`, s + c), in place.
void multiplyFactor(Poly& p, const Real* b, const Real& c) {
  const size_t grow = b ? 2 : 1;
  p.resize(p.size() + grow, Real(0));
  for (size_t k = p.size(); k-- > 0;) {
    Real term = k >= grow ? Real(p[k - grow]) : Real(0);
    if (b && k >= 1 && k - 1 < p.size() - grow) term += *b * p[k - 1];
    if (k < p.size() - grow) term += c * p[k];
    p[k] = std::move(term);
  }
}

}  // namespace

// Real roots and exact conjugate pairs (as the polished roots come) go in
// as real factors: a complex product costs four times as much.
Poly fromRoots(const std::vector<Cx>& roots) {
  Poly p{Real(1)};
  std::vector<Cx> rest;
  for (size_t i = 0; i < roots.size(); ++i) {
    const Cx& r = roots[i];
    if (r.im == 0) {
      multiplyFactor(p, nullptr, Real(-r.re));
    } else if (i + 1 < roots.size() && roots[i + 1].re == r.re && roots[i + 1].im == -r.im) {
      const Real b = -2 * r.re;
      multiplyFactor(p, &b, Real(r.re * r.re + r.im * r.im));
      ++i;
    } else {
      rest.push_back(r);
    }
  }
  std::vector<Cx> c;
  for (const Real& x : p) c.push_back({x, Real(0)});
  for (const Cx& r : rest) {
    std::vector<Cx> next(c.size() + 1, Cx{Real(0), Real(0)});
    for (size_t k = 0; k < c.size(); ++k) {
      next[k + 1] = next[k + 1] + c[k];
      next[k] = next[k] - c[k] * r;
    }
    c = std::move(next);
  }
  Poly result;
  for (const Cx& ck : c) result.push_back(ck.re);  // the imaginary parts cancel
  return result;
}

Poly multiply(const Poly& p, const Poly& q) {
  Poly r(p.size() + q.size() - 1, Real(0));
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
  return r;
}

ValueAndSlope evaluate(const Poly& p, const Cx& z) {
  Cx value{Real(0), Real(0)}, slope{Real(0), Real(0)};
  for (size_t k = p.size(); k-- > 0;) {
    slope = slope * z + value;
    value = value * z + Cx{p[k], Real(0)};
  }
  return {value, slope};
}

namespace {

// Start on the circle whose radius is the geometric mean of the root
// magnitudes, the points turned off the real axis so none starts on a
// symmetry line of a real polynomial.
std::vector<Cx> initialGuesses(const Poly& p) {
  const size_t n = p.size() - 1;
  const Real radius = nthRoot(abs(p.front()) / abs(p.back()), static_cast<int>(n));
  std::vector<Cx> z;
  for (size_t k = 0; k < n; ++k) {
    const double angle = 2 * std::numbers::pi * (k + 0.25) / n + 0.4;
    z.push_back({radius * fromDouble(std::cos(angle)), radius * fromDouble(std::sin(angle))});
  }
  return z;
}

// One Gauss-Seidel sweep; returns the largest relative correction.
Real sweep(const Poly& p, std::vector<Cx>& z) {
  Real largest(0);
  const Cx one{Real(1), Real(0)};
  for (size_t i = 0; i < z.size(); ++i) {
    const auto [value, slope] = evaluate(p, z[i]);
    if (value.re == 0 && value.im == 0) continue;
    const Cx ratio = value / slope;
    Cx sum{Real(0), Real(0)};
    for (size_t j = 0; j < z.size(); ++j)
      if (j != i) sum = sum + one / (z[i] - z[j]);
    const Cx w = ratio / (one - ratio * sum);
    z[i] = z[i] - w;
    const Real size = abs(z[i]);
    const Real relative = size == 0 ? abs(w) : abs(w) / size;
    if (relative > largest) largest = relative;
  }
  return largest;
}

}  // namespace

namespace {

// x at the current working precision.
Real atWorkingPrecision(const Real& x) {
  Real r(0);
  mpf_set(r.backend().data(), x.backend().data());
  return r;
}

// Sweeps without the largest correction halving, once it is below
// 10^-(settledDigits / 4), that mean it has met its floor: that deep,
// Ehrlich-Aberth gains digits every sweep for as long as it can. A floor
// this many times the settled size is never dipped below by the rounding's
// scatter.
constexpr int kIdleSweeps = 20;
constexpr double kFloorMargin = 1000;

// Sweeps until the corrections fall below 10^-settledDigits, then one more
// (cubic convergence near the roots brings the last digits); false when
// they do not within maxSweeps, or stop shrinking well short of it (roots
// that lose more digits to their neighbours than the working precision
// spares, which no number of sweeps would settle).
bool settle(const Poly& p, std::vector<Cx>& z, unsigned settledDigits, int maxSweeps) {
  const Real settled = tolerance(settledDigits);
  const Real deep = tolerance(settledDigits / 4);
  Real best(1);
  int idle = 0;
  for (int s = 0; s < maxSweeps; ++s) {
    const Real largest = sweep(p, z);
    if (largest < settled) {
      sweep(p, z);
      return true;
    }
    if (largest < best / 2) {
      best = largest;
      idle = 0;
    } else if (best < deep && best > settled * kFloorMargin && ++idle == kIdleSweeps) {
      return false;
    }
  }
  return false;
}

// From this degree on, the guesses first walk towards the roots at half the
// digits: most sweeps of a high degree do only that, at a cost that grows
// with the square of the degree and faster than linearly with the digits.
constexpr size_t kRoughFromDegree = 40;

// The roots to a quarter of half the digits, or nothing when they do not
// settle within two sweeps per root (clustered roots: left to the full
// precision).
std::optional<std::vector<Cx>> roughRoots(const Poly& p) {
  WorkingPrecision low(Real::default_precision() / 2);
  Poly q;
  for (const Real& c : p) q.push_back(atWorkingPrecision(c));
  std::vector<Cx> z = initialGuesses(q);
  try {
    if (settle(q, z, low.digits() / 4, 2 * static_cast<int>(z.size()))) return z;
  } catch (const std::domain_error&) {
    // two guesses met
  }
  return std::nullopt;
}

// Ehrlich-Aberth at the full precision: the way left when the polishing
// cannot vouch for its roots.
std::vector<Cx> searched(const Poly& p) {
  const unsigned digits = Real::default_precision();
  const unsigned settledDigits = digits - digits / 8;
  const int maxSweeps = 400 + 20 * static_cast<int>(p.size() - 1);
  if (p.size() - 1 >= kRoughFromDegree) {
    if (auto rough = roughRoots(p)) {
      std::vector<Cx> z;
      for (const Cx& x : *rough) z.push_back({atWorkingPrecision(x.re), atWorkingPrecision(x.im)});
      try {
        if (settle(p, z, settledDigits, maxSweeps)) return z;
      } catch (const std::domain_error&) {
        // two roots met: start again from the circle
      }
    }
  }
  std::vector<Cx> z = initialGuesses(p);
  if (settle(p, z, settledDigits, maxSweeps)) return z;
  throw std::runtime_error("polynomial roots did not converge");
}

// Digits a closed form's double-precision roots are trusted to: most are
// good to nearly all of a double's, crowded ones to fewer, which Newton's
// method makes up in a step or two more.
constexpr double kEstimateDigits = 12;

}  // namespace

std::vector<Cx> roots(const Poly& p, const std::vector<std::complex<double>>& estimates) {
  if (p.size() < 2) return {};
  if (p.front() == 0) throw std::invalid_argument("root at zero: divide it out first");
  if (auto polished = polishedFrom(p, estimates, kEstimateDigits)) return std::move(*polished);
  if (auto polished = polishedRoots(p)) return std::move(*polished);
  return searched(p);
}

}  // namespace numerics::mp
