#pragma once
#include "numerics/prototype.h"

namespace numerics {

// Butterworth prototype of order n >= 1: gain down to 1/sqrt(2) at w = 1.
// Throws std::invalid_argument for n < 1.
Zpk buttap(int n);

}  // namespace numerics
