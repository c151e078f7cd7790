#pragma once
// The symbols a KiCad 6 schematic embeds (its lib_symbols), drawn by us with
// the pins where our legacy drawing expects them: every part's pins land on
// the same points in both files.
#include <string>

namespace korvelin::kicad_sch {

// The lib_symbols entry of `libId` ("Device:R", "power:GND", ...); throws
// std::invalid_argument for a symbol we do not embed.
std::string embeddedSymbol(const std::string& libId);

// Whether the symbol is a power symbol (it names a net; no part).
bool isPowerSymbol(const std::string& libId);

}  // namespace korvelin::kicad_sch
