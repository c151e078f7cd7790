#pragma once
// The symbols a KiCad 6 schematic embeds (its lib_symbols): KiCad 6's own
// library symbols, unchanged, so that its rules check finds them unmodified.
// Our legacy drawing places the same symbols, so every part's pins land on
// the same points in both files.
#include <string>

namespace korvelin::kicad_sch {

// The lib_symbols entry of `libId` ("Device:R", "power:GND", ...); throws
// std::invalid_argument for a symbol we do not embed.
std::string embeddedSymbol(const std::string& libId);

// Whether the symbol is a power symbol (it names a net; no part).
bool isPowerSymbol(const std::string& libId);

}  // namespace korvelin::kicad_sch
