#pragma once
// The sources of a KiCad schematic: the 1 V AC source on "SignalIn" and, for
// an active design, the +15 V and -15 V supplies on "V+" and "V-", each
// against ground, with a power flag on every supply net and on ground so
// that KiCad's electrical rules check sees them driven.
#include <string>

#include "korvelin/model.h"

namespace korvelin::kicad {

// The records of the source column at x = `x` (from y = 1200 down to the
// sweep directive's note at y = 4700, or 2700 for a ladder), the directive as
// the template placeholder. A ladder (`supplies` false) gets the signal
// source alone. A single `supply` takes one source, "DC <volts>" on "V+",
// and the input source rests on the reference unless the input is coupled
// (the texts of circuit::sourcesOf).
std::string sourceRecords(int x, bool supplies, const SupplyNetwork& supply = {});

}  // namespace korvelin::kicad
