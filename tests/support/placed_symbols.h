#pragma once
// The symbols a written KiCad schematic places, with every field and the
// pin numbers of the library symbols it embeds: what a board made from the
// schematic takes over (each reference's footprint and the pins its pads
// must match). Read from a KiCad 6+ file (its lib_symbols) or from a legacy
// file with its cache library (<name>-cache.lib).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::testing::kicad {

struct PlacedSymbol {
  std::string libId;      // "Device:R"
  std::string reference;  // "R3", "#PWR01"
  int unit = 1;
  // Every field by name: "Reference", "Value", "Footprint", "Datasheet",
  // then the named ones ("Spice_Model", "Series", ...).
  std::map<std::string, std::string> fields;
  std::set<std::string> hiddenFields;  // the names of the fields the sheet hides
  // KiCad 6+ only: the footprint the file's symbol_instances give this
  // placement (KiCad takes a sheet's instances from there).
  std::string instanceFootprint;
};

// A library symbol's pin numbers by unit; unit 0 holds the pins every unit has.
using UnitPins = std::map<int, std::set<std::string>>;

struct PlacedSheet {
  std::vector<PlacedSymbol> symbols;
  std::map<std::string, UnitPins> libraryPins;  // lib id -> its pins
};

// Throw std::runtime_error for a text they cannot read.
PlacedSheet readPlacedSexpr(const std::string& text);
PlacedSheet readPlacedLegacy(const std::string& schematic, const std::string& cacheLibrary);

// Designs `request` through the engine with its KiCad schematic of one
// format (legacy with its cache library, or KiCad 6+) as the only output,
// named "F" in `folder`, and reads it back. Throws std::runtime_error with
// the engine's answer for a design that is refused (one with warnings is
// written and read).
PlacedSheet designedSheet(DesignRequest request, const std::string& folder, bool legacy);

// The pin numbers behind each reference: the union of the pins of every unit
// placed under it, with the pins all units share. Throws std::runtime_error
// for a symbol whose library symbol the sheet does not hold, or a reference
// placed under two different library symbols.
std::map<std::string, std::set<std::string>> pinsByReference(const PlacedSheet& sheet);

}  // namespace korvelin::testing::kicad
