#pragma once
// Value texts as the schematic files write them.
#include <optional>
#include <string>

#include "korvelin/model.h"

namespace korvelin {

// A table element for a schematic: as cellText, except that a value whose
// prefix lies below femto or above tera ("1.5a", "2.2P"), which neither
// simulator reads, is written in exponent form ("1.5e-18", "2.2e15"). The
// report keeps the prefixed text.
std::string schematicValueText(const std::optional<EngValue>& cell);

// A value of the single supply's network (a standard value: "100k", "4.7u",
// "3.3"), with at most three significant digits and a prefix SPICE reads.
std::string networkValueText(double value);

}  // namespace korvelin
