#include "mp_poly.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace numerics::mp {

Poly fromRoots(const std::vector<Cx>& roots) {
  std::vector<Cx> c{{Real(1), Real(0)}};
  for (const Cx& r : roots) {
    std::vector<Cx> next(c.size() + 1, Cx{Real(0), Real(0)});
    for (size_t k = 0; k < c.size(); ++k) {
      next[k + 1] = next[k + 1] + c[k];
      next[k] = next[k] - c[k] * r;
    }
    c = std::move(next);
  }
  Poly p;
  for (const Cx& ck : c) p.push_back(ck.re);  // the imaginary parts cancel
  return p;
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

std::vector<Cx> roots(const Poly& p) {
  if (p.size() < 2) return {};
  if (p.front() == 0) throw std::invalid_argument("root at zero: divide it out first");
  std::vector<Cx> z = initialGuesses(p);
  const unsigned digits = Real::default_precision();
  const Real settled = tolerance(digits - digits / 8);
  const int maxSweeps = 400 + 20 * static_cast<int>(z.size());
  // Cubic convergence near the roots: once settled, one more sweep brings
  // the last digits.
  for (int s = 0; s < maxSweeps; ++s) {
    if (sweep(p, z) < settled) {
      sweep(p, z);
      return z;
    }
  }
  throw std::runtime_error("polynomial roots did not converge");
}

}  // namespace numerics::mp
