#pragma once
// Private helpers shared by the prototype routines: argument checks,
// assembly of conjugate pairs and the gain that fixes H(0).
#include <complex>
#include <optional>
#include <vector>

#include "numerics/prototype.h"

namespace numerics::detail {

using Complex = std::complex<double>;

// Throws std::invalid_argument unless n >= 1.
void requireOrder(int n);

// Appends p (positive imaginary part) and its conjugate.
void appendPair(std::vector<Complex>& list, Complex upper);

// Reorders upper-half-plane poles by rising Q (falling |Re p| / |p|).
void sortByRisingQ(std::vector<Complex>& upper);

// The gain that makes H(0) = dcGain: dcGain * prod(-p) / prod(-z).
// The lists hold whole conjugate pairs, so the products are real.
double gainForDc(const Zpk& prototype, double dcGain);

// sqrt(10^(db/10) - 1) without cancellation for small db.
double dbToEpsilon(double db);

}  // namespace numerics::detail
