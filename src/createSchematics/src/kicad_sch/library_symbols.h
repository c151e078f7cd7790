#pragma once
// The library symbols a .kicad_sch file may embed, as KiCad 6's own
// libraries hold them (library_symbols.cpp is written by
// tools/kicad_sch_symbols.py).
#include <array>
#include <span>
#include <string_view>

namespace korvelin::kicad_sch {

struct LibrarySymbol {
  std::string_view id;    // "Device:R"
  bool power;             // a power symbol: it names a net and is no part
  std::string_view text;  // (symbol "Device:R" ...), indented for lib_symbols, ending in a line end
};

std::span<const LibrarySymbol> librarySymbols();

}  // namespace korvelin::kicad_sch
