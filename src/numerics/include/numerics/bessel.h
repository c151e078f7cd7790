#pragma once
#include "numerics/prototype.h"

namespace numerics {

// How the Bessel prototype's frequency axis is scaled.
enum class BesselNorm {
  Delay,  // the roots of the reverse Bessel polynomial: unit group delay at DC
  Phase,  // product of the pole magnitudes 1 (falls off like Butterworth)
  Mag,    // gain down to 1/sqrt(2) at w = 1
};

// Bessel (Thomson) prototype of order n >= 1; no zeros, unit gain at DC.
// Throws std::invalid_argument for n < 1 and std::runtime_error when the
// root finder fails to converge (it does not for orders up to several hundred).
Zpk besselap(int n, BesselNorm norm);

}  // namespace numerics
