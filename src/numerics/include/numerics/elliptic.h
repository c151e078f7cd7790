#pragma once
#include "numerics/prototype.h"

namespace numerics {

// Elliptic (Cauer) prototype of order n >= 1: equiripple pass band ending at
// w = 1, where the gain is down by exactly `rippleDb`; equiripple stop band
// with at least `attDb` of attenuation (exactly `attDb` at its minima),
// starting at the selectivity edge that the order allows.
// Throws std::invalid_argument for n < 1, std::domain_error unless
// 0 < rippleDb < attDb (both finite), and std::range_error when the
// transition band is too narrow to be represented in double precision (the
// stop edge less than 1e-7 above the pass edge).
Zpk ellipap(int n, double rippleDb, double attDb);

// The stop-band edge of that prototype (1 / selectivity modulus).
double ellipStopEdge(int n, double rippleDb, double attDb);

// False where ellipap would refuse the transition band as too narrow (valid
// order, ripple and attenuation assumed; other faults still throw).
bool ellipticResolvable(int n, double rippleDb, double attDb);

}  // namespace numerics
