#pragma once
// The KiCad 6+ schematic (.kicad_sch, file version 20211123, which KiCad 6
// to 9 load) of a design, converted from its legacy schematic text: the
// same parts, fields (the SPICE fields included), wires, junctions, labels
// and notes at the same places, mils turned into mm, and every symbol it
// uses embedded.
#include <string>

namespace korvelin::kicad_sch {

// Throws std::invalid_argument for a legacy record it cannot read or a
// symbol it does not embed.
std::string schematicFromLegacy(const std::string& legacyText);

}  // namespace korvelin::kicad_sch
