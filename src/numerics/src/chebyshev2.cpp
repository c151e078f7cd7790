#include "numerics/chebyshev2.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "pole_pairs.h"

namespace numerics {
namespace {

// sin and cos of m * pi / (2n) for 0 < m < n, both from an argument in
// (0, pi/2), so that each keeps full relative accuracy even when it is small.
std::pair<double, double> sinCosOfOddAngle(int m, int n) {
  const double step = std::numbers::pi / (2.0 * n);
  return {std::sin(m * step), std::sin((n - m) * step)};
}

}  // namespace

Zpk cheb2ap(int n, double attDb, double stopEdge) {
  detail::requireOrder(n);
  if (!(attDb > 0.0) || !std::isfinite(attDb)) {
    throw std::domain_error("the stop-band attenuation must be a finite number above 0 dB");
  }
  if (!(stopEdge > 0.0) || !std::isfinite(stopEdge)) {
    throw std::domain_error("the stop-band edge must be a finite frequency above 0");
  }
  // The poles are the reciprocals of Chebyshev I-like poles whose ellipse is
  // set by the stop-band ripple 1/E, scaled to the stop edge. Pair k has the
  // angle (2k - 1) pi / (2n) from the imaginary axis: k = n/2 (lowest Q) first.
  const double e = detail::dbToEpsilon(attDb);
  const double mu = std::asinh(e) / n;
  const double sh = std::sinh(mu);
  const double ch = std::cosh(mu);
  Zpk out;
  for (int k = n / 2; k >= 1; --k) {
    const auto [s, c] = sinCosOfOddAngle(2 * k - 1, n);
    // The reciprocal of the lower pole -sh*s - j*ch*c lies in the upper half.
    const std::complex<double> lowerReciprocal(-sh * s, -ch * c);
    detail::appendPair(out.poles, stopEdge / lowerReciprocal);
  }
  if (n % 2 == 1) out.poles.emplace_back(-stopEdge / sh, 0.0);
  // Zeros at j * stopEdge / cos(angle), closest to the pass band first (k = 1).
  for (int k = 1; k <= n / 2; ++k) {
    const double c = sinCosOfOddAngle(2 * k - 1, n).second;
    detail::appendPair(out.zeros, {0.0, stopEdge / c});
  }
  out.gain = detail::gainForDc(out, 1.0);
  return out;
}

}  // namespace numerics
