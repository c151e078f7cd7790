#pragma once
// The bill of materials (<name>-bom.csv): one row per part of the design's
// circuit, comma-separated values as RFC 4180 writes them.
#include <string>
#include <string_view>

#include "createSchematics/circuit.h"
#include "korvelin/model.h"

namespace korvelin::bom {

// The header row's fields.
inline constexpr const char* kHeader = "designator,value,series,kind,stage,footprint";

// One field: as it is, or in double quotes (its quotes doubled) when it holds
// a comma, a double quote, a carriage return or a line feed.
std::string csvField(std::string_view text);

// The file: the header, then every resistor, capacitor, inductor and op-amp
// of `circuit` in drawing order (sources are no parts to buy), each line
// ended by CR LF. A row gives the part's designator, its value as the
// schematics write it (an op-amp its model), the series its value lies on
// (`series` for the filter's parts; a ladder's source and load resistors keep
// the impedance typed, so "exact"; none for an op-amp), its kind ("resistor",
// "capacitor", "inductor", "op-amp"), its stage, from 1 (every part of a
// ladder is in stage 1; empty, with the series E6, for a single supply's
// reference and coupling parts), and the footprint the KiCad schematics give it
// under `footprints` (empty with none).
std::string bomText(const circuit::Circuit& circuit, bool ladder, const std::string& series,
                    Footprints footprints = Footprints::none);

}  // namespace korvelin::bom
