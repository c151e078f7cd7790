#pragma once
// Analog lowpass prototypes as zeros, poles and gain:
//   H(s) = gain * prod(s - zeros) / prod(s - poles).
// Every prototype routine of this layer (butterworth.h, chebyshev1.h,
// chebyshev2.h, elliptic.h, bessel.h) returns one, with these conventions:
//  - poles lie in the left half plane; complex poles come in conjugate pairs,
//    the member with positive imaginary part first, then its conjugate;
//    the pairs are in order of rising Q (falling |Re p| / |p|);
//    an odd order ends with its real pole, whose imaginary part is exactly 0;
//  - zeros (Chebyshev II and elliptic only) lie on the imaginary axis, in
//    conjugate pairs, positive imaginary part first, pairs in order of rising
//    magnitude (the zero closest to the pass band first);
//  - gain makes |H(0)| equal to the response's zero-frequency gain
//    (1, except for even-order Chebyshev I and elliptic prototypes, whose
//    pass band starts at the bottom of the ripple).
#include <complex>
#include <vector>

namespace numerics {

struct Zpk {
  std::vector<std::complex<double>> zeros;
  std::vector<std::complex<double>> poles;
  double gain = 1.0;
};

// The real pole of an odd-order prototype (the last pole), or 0 when the
// order is even. Its magnitude places the first-order section.
double realPoleOf(const Zpk& prototype);

}  // namespace numerics
