#pragma once
// idealOpAmp.lib: the SPICE model every KiCad op-amp symbol names.
#include <string>

namespace korvelin {

// The model's four lines, the last without a line end.
const std::string& opAmpModelText();

// Writes idealOpAmp.lib into `tpath`; throws WriteFailure naming it.
void writeOpAmpModel(const std::string& tpath);

}  // namespace korvelin
