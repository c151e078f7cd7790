#pragma once
// The blocks of the text report: one per active stage, one for a ladder.
#include <string>

#include "korvelin/model.h"

namespace korvelin {

// One block per active stage, one for the ladder. Throws std::out_of_range
// for an empty ladder table.
TextTable reportBlocks(const std::string& fclass, const std::string& arch, const TextTable& values);

}  // namespace korvelin
