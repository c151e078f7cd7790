#pragma once
// The normalised ladder of a response: g1 ... gn and the load, source 1 ohm.
#include "Backend/ladder_values.h"
#include "numerics/ladder_synthesis.h"

namespace korvelin {

// Throws std::invalid_argument for a type without an all-pole ladder, an
// order out of range or an unusable ripple or normalisation name.
numerics::LadderPrototype ladderPrototype(const LadderResponse& response);

}  // namespace korvelin
