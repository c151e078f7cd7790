#pragma once
// The design steps after validation: poles, sections, values, warnings,
// conversion to engineering text and the output files.
#include "Backend/Backend.h"

namespace korvelin {

// The prototype of the request's type and settings at this order (pole
// pairs in order of rising Q, the real pole, the zeros).
std::optional<PoleResult> designPoles(const ConvertedRequest& request, int order);

// Runs inside the driver's catch-all: a failure throws. With `write` set the
// chosen files are written and the answer names any that could not be.
// `check` gives the written circuit's deviation from the ideal for a table.
// `note` gives lines for the end of the report.
using TableCheck = std::function<std::optional<Deviation>(const TextTable&)>;
using TableNote = std::function<std::string(const TextTable&)>;
DesignOutcome runDesign(const ConvertedRequest& request, bool write, const TableCheck& check = {},
                        const TableNote& note = {});

}  // namespace korvelin
