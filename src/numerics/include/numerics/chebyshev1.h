#pragma once
#include "numerics/prototype.h"

namespace numerics {

// Chebyshev I prototype of order n >= 1 with `rippleDb` of pass-band ripple:
// the gain is down by exactly the ripple at w = 1 (the pass-band edge).
// Throws std::invalid_argument for n < 1, std::domain_error for a ripple
// that is not a finite number above 0 dB.
Zpk cheb1ap(int n, double rippleDb);

}  // namespace numerics
