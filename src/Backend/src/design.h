#pragma once
// The design steps after validation: poles, sections, values, warnings,
// conversion to engineering text and the output files.
#include "Backend/Backend.h"

namespace korvelin {

// Runs inside the driver's catch-all: a failure throws. With `write` set the
// chosen files are written and the answer names any that could not be.
DesignOutcome runDesign(const ConvertedRequest& request, bool write);

}  // namespace korvelin
