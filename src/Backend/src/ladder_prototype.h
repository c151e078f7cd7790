#pragma once
// The normalised ladder of a response: g1 ... gn and the load, source 1 ohm.
#include "Backend/ladder_values.h"
#include "numerics/ladder_synthesis.h"

namespace korvelin {

// Throws std::invalid_argument for a type without a ladder, an order out of
// range or an unusable ripple, attenuation or normalisation name, and
// std::runtime_error when the synthesis fails.
numerics::LadderPrototype ladderPrototype(const LadderResponse& response);

}  // namespace korvelin
