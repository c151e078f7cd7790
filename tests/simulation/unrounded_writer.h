#pragma once
// Writes an active case's schematic with its component values at full double
// precision instead of the engineering text of the engine, through the same
// drawing code; comparing both shows what the rounding of the text costs.
#include <filesystem>
#include <string>

#include "design_table.h"

namespace simulation {

std::filesystem::path writeUnrounded(const SimCase& c, const std::filesystem::path& folder,
                                     const std::string& fileName);

}  // namespace simulation
