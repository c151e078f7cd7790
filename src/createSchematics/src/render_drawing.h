#pragma once
// Runs one planned drawing call against the drawing operations.
#include <optional>
#include <string>

#include "createSchematics/detail/drawing_plan.h"

namespace korvelin {

// The drawing's record text, or no result when the drawing failed.
// `arch`, `table` and `order` are the design's, for the calls that take them;
// the LTspice stages return to the reference and supplies of `supply`.
std::optional<std::string> renderDrawing(const detail::DrawingCall& call, const std::string& arch,
                                         const TextTable& table, int order,
                                         const SupplyNetwork& supply);

}  // namespace korvelin
