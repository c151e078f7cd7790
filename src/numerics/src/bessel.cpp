#include "numerics/bessel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include <Eigen/Dense>

#include "pole_pairs.h"

namespace numerics {
namespace {

using Complex = std::complex<double>;

// log of theta_n(0) = (2n)! / (2^n n!) = prod over k = 1..n of (n + k) / 2.
double logConstantCoefficient(int n) {
  double sum = 0.0;
  for (int k = 1; k <= n; ++k) sum += std::log((n + k) / 2.0);
  return sum;
}

// The roots lie close to an arc of the circle around 0.5 R with radius
// 1.42 R, R = theta_n(0)^(1/n) being the geometric mean of their magnitudes;
// the arc spans about +-(66 - 60 / n^0.6) degrees around the negative real
// axis (fitted to the roots of orders 4 to 100). Starting there, the Newton
// iteration below settles in five or six steps at every order.
std::vector<Complex> initialGuesses(int n) {
  const double radius = std::exp(logConstantCoefficient(n) / n);
  const double halfSpan = (66.0 - 60.0 / std::pow(n, 0.6)) * std::numbers::pi / 180.0;
  std::vector<Complex> z;
  for (int m = 0; m < n; ++m) {
    const double f = n > 1 ? (2.0 * m - (n - 1)) / (n - 1) : 0.0;
    z.push_back(0.5 * radius + std::polar(1.42 * radius, std::numbers::pi + halfSpan * f));
  }
  return z;
}

// 1 / z without the library's overflow-guarded complex division.
Complex reciprocal(Complex z) {
  const double d = std::norm(z);
  return {z.real() / d, -z.imag() / d};
}

// Solves a x = b in place (b becomes x) by Gaussian elimination with
// partial pivoting; pivots are chosen by squared magnitude, which spares the
// hypot calls of a library LU that dominate at the small orders.
void solveInPlace(Eigen::MatrixXcd& a, Eigen::VectorXcd& b) {
  const int n = static_cast<int>(b.size());
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::norm(a(row, col)) > std::norm(a(pivot, col))) pivot = row;
    }
    if (pivot != col) {
      a.row(pivot).swap(a.row(col));
      std::swap(b[pivot], b[col]);
    }
    const Complex inv = reciprocal(a(col, col));
    for (int row = col + 1; row < n; ++row) {
      const Complex factor = a(row, col) * inv;
      for (int c = col + 1; c < n; ++c) a(row, c) -= factor * a(col, c);
      b[row] -= factor * b[col];
    }
  }
  for (int row = n - 1; row >= 0; --row) {
    Complex sum = b[row];
    for (int c = row + 1; c < n; ++c) sum -= a(row, c) * b[c];
    b[row] = sum * reciprocal(a(row, row));
  }
}

// Newton's method on the n equations that characterise the roots without
// evaluating the polynomial. At a simple root s_k of theta_n,
// theta''/theta' = 2 sum_{j != k} 1 / (s_k - s_j), and the differential
// equation s theta'' - 2 (s + n) theta' + 2 n theta = 0 gives
//   G_k = sum_{j != k} 1 / (s_k - s_j) - 1 - n / s_k = 0.
// n distinct points that solve this system are the roots of theta_n. Unlike
// the polynomial, whose values near its roots drown in rounding already
// at order 20, the system is well conditioned: the roots come out to a few
// units in the last place at every order.
std::vector<Complex> reverseBesselRoots(int n) {
  Eigen::VectorXcd z(n);
  const std::vector<Complex> start = initialGuesses(n);
  for (int k = 0; k < n; ++k) z[k] = start[k];
  Eigen::VectorXcd g(n);
  Eigen::MatrixXcd jacobian(n, n);
  for (int iter = 0; iter < 100; ++iter) {
    // 1 / (z_k - z_j) is antisymmetric: each pair is divided once.
    for (int k = 0; k < n; ++k) {
      const Complex inv = reciprocal(z[k]);
      g[k] = -1.0 - static_cast<double>(n) * inv;
      jacobian(k, k) = static_cast<double>(n) * inv * inv;
    }
    for (int k = 0; k < n; ++k) {
      for (int j = k + 1; j < n; ++j) {
        const Complex w = reciprocal(z[k] - z[j]);
        const Complex w2 = w * w;
        g[k] += w;
        g[j] -= w;
        jacobian(k, j) = w2;
        jacobian(j, k) = w2;
        jacobian(k, k) -= w2;
        jacobian(j, j) -= w2;
      }
    }
    solveInPlace(jacobian, g);
    const Eigen::VectorXcd& step = g;
    double largest2 = 0.0;
    for (int k = 0; k < n; ++k) largest2 = std::max(largest2, std::norm(step[k]) / std::norm(z[k]));
    const double largest = std::sqrt(largest2);
    // Far from the roots a full step may throw points across each other:
    // no point moves by more than 30 % of its distance from the origin.
    z -= (largest > 0.3 ? 0.3 / largest : 1.0) * step;
    // Convergence is quadratic: after a step of 1e-10 the error is at rounding level.
    if (largest < 1e-10) return {z.data(), z.data() + n};
  }
  throw std::runtime_error("the Bessel poles of order " + std::to_string(n) + " did not converge");
}

// Splits the roots into upper members of the conjugate pairs (rising Q) and
// the real root of an odd order, which is made exactly real.
Zpk assemble(std::vector<Complex> roots, int n) {
  std::sort(roots.begin(), roots.end(),
            [](Complex a, Complex b) { return a.imag() > b.imag(); });
  std::vector<Complex> upper(roots.begin(), roots.begin() + n / 2);
  detail::sortByRisingQ(upper);
  Zpk out;
  for (Complex p : upper) detail::appendPair(out.poles, p);
  if (n % 2 == 1) out.poles.emplace_back(roots[n / 2].real(), 0.0);
  return out;
}

// Squared gain of the unit-DC all-pole prototype at w, as 1 / product, and the
// derivative of the product's logarithm.
struct Loss {
  double product;
  double logSlope;
};

Loss lossAt(const std::vector<Complex>& poles, double w) {
  Loss loss{1.0, 0.0};
  for (Complex p : poles) {
    // |jw - p|^2 / |p|^2 for each pole on its own; the pairs need no special form.
    const double dy = w - p.imag();
    const double d2 = p.real() * p.real() + dy * dy;
    loss.product *= d2 / std::norm(p);
    loss.logSlope += 2.0 * dy / d2;
  }
  return loss;
}

// The frequency where the loss of the unit-DC prototype reaches 2 (3 dB),
// by Newton steps on log(loss) inside a bracket that bisection keeps honest.
double halfPowerFrequency(const std::vector<Complex>& poles, int n) {
  double lo = 0.0, hi = std::sqrt((2.0 * n - 1.0) * std::numbers::ln2) * 2.0;
  while (lossAt(poles, hi).product < 2.0) hi *= 2.0;
  double w = hi / 2.0;
  for (int iter = 0; iter < 200; ++iter) {
    const Loss loss = lossAt(poles, w);
    const double excess = std::log(loss.product) - std::numbers::ln2;
    (excess > 0.0 ? hi : lo) = w;
    double next = w - excess / loss.logSlope;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::abs(next - w) <= 1e-15 * w) return next;
    w = next;
  }
  return w;
}

}  // namespace

Zpk besselap(int n, BesselNorm norm) {
  detail::requireOrder(n);
  Zpk out = assemble(reverseBesselRoots(n), n);
  double scale = 1.0;
  if (norm == BesselNorm::Phase) scale = std::exp(-logConstantCoefficient(n) / n);
  if (norm == BesselNorm::Mag) scale = 1.0 / halfPowerFrequency(out.poles, n);
  if (scale != 1.0) {
    for (Complex& p : out.poles) p *= scale;
  }
  out.gain = detail::gainForDc(out, 1.0);
  return out;
}

}  // namespace numerics
