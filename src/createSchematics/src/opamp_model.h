#pragma once
// idealOpAmp.lib: the SPICE model every KiCad op-amp symbol names.
#include <string>

#include "korvelin/file_set.h"

namespace korvelin {

// The model's four lines, the last without a line end.
const std::string& opAmpModelText();

// Stages idealOpAmp.lib in `tpath`; throws WriteFailure naming it.
void writeOpAmpModel(FileSet& files, const std::string& tpath);

}  // namespace korvelin
