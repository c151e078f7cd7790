#pragma once
// The footprints the KiCad schematics give their parts, each one of KiCad's
// own footprint libraries (library:name, as the Footprint field names it).
// The legacy writer puts them into its records (withFootprints,
// kicad_records.h); the KiCad 6+ file takes them over from there.
#include <string>
#include <string_view>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::kicad {

// What a symbol is on a board. Sources are where the signal and the
// supplies enter a board, so they become two-pin connectors; power symbols
// (ground, power flags) are no parts and take none.
enum class BoardRole { resistor, capacitor, inductor, opAmp, connector, none };

// The role of a symbol by its reference: R, C, L, U and V followed by a
// number are a resistor, capacitor, inductor, op-amp and source; anything
// else (the power symbols' "#PWR..." and "#FLG...") is none.
BoardRole boardRoleOf(std::string_view reference);

// The footprint of a role under a choice; empty for Footprints::none, for
// BoardRole::none and for a choice outside the list.
std::string footprintOf(BoardRole role, Footprints choice);

// Every footprint footprintOf names for some role and choice, each once, in
// the order of the table.
std::vector<std::string> namedFootprints();

}  // namespace korvelin::kicad
