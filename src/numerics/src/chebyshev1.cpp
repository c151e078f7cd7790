#include "numerics/chebyshev1.h"

#include <cmath>
#include <stdexcept>

#include "butterworth_angles.h"
#include "pole_pairs.h"

namespace numerics {

Zpk cheb1ap(int n, double rippleDb) {
  detail::requireOrder(n);
  if (!(rippleDb > 0.0) || !std::isfinite(rippleDb)) {
    throw std::domain_error("the pass-band ripple must be a finite number above 0 dB");
  }
  // The Butterworth angles squeezed onto an ellipse: real parts scaled by
  // sinh(A), imaginary parts by cosh(A). Computed as written (pow, not expm1)
  // so that Q values print to the same last digit as the reports expect.
  const double eps = std::sqrt(std::pow(10.0, rippleDb / 10.0) - 1.0);
  const double a = std::asinh(1.0 / eps) / n;
  const double sh = std::sinh(a);
  const double ch = std::cosh(a);
  Zpk out;
  for (double theta : detail::butterworthAngles(n)) {
    const std::complex<double> lower(sh * std::cos(theta), ch * std::sin(theta));
    detail::appendPair(out.poles, std::conj(lower));
  }
  if (n % 2 == 1) out.poles.emplace_back(-sh, 0.0);
  // Odd orders start at full gain, even ones at the bottom of the ripple.
  const double dc = n % 2 == 1 ? 1.0 : 1.0 / std::sqrt(1.0 + eps * eps);
  out.gain = detail::gainForDc(out, dc);
  return out;
}

}  // namespace numerics
