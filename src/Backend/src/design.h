#pragma once
// The design steps after validation: poles, sections, values, warnings,
// conversion to engineering text and the output files.
#include "Backend/Backend.h"

namespace korvelin {

// Runs inside the driver's catch-all: a failure throws.
StatusPair runDesign(const ConvertedRequest& request);

}  // namespace korvelin
