#pragma once
// Reads a KiCad 6+ schematic (.kicad_sch) back into the sheet model of the
// legacy reader (mils, y downwards), so that both files link into netlists
// the same way. Pins come from the symbols the file embeds (lib_symbols):
// each pin's point, turned and mirrored as the symbol instance says, moved
// to its anchor.
#include <string>

#include "kicad_netlist.h"

namespace korvelin::testing::kicad {

// Throws std::runtime_error for text that is no S-expression, a symbol
// whose lib_id is not embedded, or a length that is not a whole number of
// mils.
Sheet readSexprSheet(const std::string& text);

}  // namespace korvelin::testing::kicad
