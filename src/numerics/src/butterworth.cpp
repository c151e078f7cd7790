#include "numerics/butterworth.h"

#include <cmath>
#include <numbers>

#include "butterworth_angles.h"
#include "pole_pairs.h"

namespace numerics {

std::vector<double> detail::butterworthAngles(int n) {
  // theta_k = (2k + n - 1) * pi / (2n) for k = ceil(n/2)+1 .. n lies in
  // (pi, 3pi/2): the lower member of each left-half-plane pair, lowest Q
  // first. The expression is evaluated in exactly this order, because the
  // reports print Q to the last bit (0.7071067811865474 at order 2).
  std::vector<double> angles;
  for (int k = (n + 1) / 2 + 1; k <= n; ++k) {
    angles.push_back((2 * k + n - 1) * std::numbers::pi / (2 * n));
  }
  return angles;
}

Zpk buttap(int n) {
  detail::requireOrder(n);
  Zpk out;
  for (double theta : detail::butterworthAngles(n)) {
    const std::complex<double> lower(std::cos(theta), std::sin(theta));
    detail::appendPair(out.poles, std::conj(lower));
  }
  if (n % 2 == 1) out.poles.emplace_back(-1.0, 0.0);
  out.gain = 1.0;  // every pole has magnitude 1
  return out;
}

}  // namespace numerics
