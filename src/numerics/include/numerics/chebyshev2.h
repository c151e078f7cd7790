#pragma once
#include "numerics/prototype.h"

namespace numerics {

// Chebyshev II (inverse Chebyshev) prototype of order n >= 1: flat pass band,
// equiripple stop band that starts at `stopEdge` (> 0) with exactly `attDb`
// (> 0) of attenuation. Throws std::invalid_argument for n < 1 and
// std::domain_error for an attenuation or edge that is not finite and above 0.
Zpk cheb2ap(int n, double attDb, double stopEdge);

}  // namespace numerics
