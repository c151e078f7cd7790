#pragma once
// A design's value table snapped to a series of standard values.
#include <string>
#include <vector>

#include "createSchematics/circuit.h"
#include "korvelin/model.h"
#include "series/series.h"
#include "stage_figures.h"

namespace korvelin {

// Active stages: the capacitors first (the members either side of each),
// then for every choice of them the resistors recomputed for the stage's
// pole frequency and Q (and zero frequency) and put on the members either
// side of each; of all these combinations the one whose figures (f0, Q, fz,
// gain) lie nearest in ratio to the exact stage's wins. `kinds` gives each
// row's kind (rowKinds).
ValueTable snapActive(const ValueTable& exact, const std::vector<RowKind>& kinds,
                      series::Series s);

// Scales each second-order stage's impedance (resistors times a, capacitors
// over a: its response stays) so that its largest and smallest resistors lie
// the same factor either side of `resistor`, the value asked for: within ten
// of it wherever the stage's spread of resistors (set by its Q) is below a
// hundred. The capacitor ratios are the ones that keep that spread least
// (equal capacitors for the highpass stages, 4 Q^2 or 9 Q^2 for the lowpass
// stages, whose resistors are all equal).
ValueTable centredImpedances(const ValueTable& exact, const std::vector<RowKind>& kinds,
                             double resistor);

// One "[Warning] ..." line per part beyond what can be bought and used:
// resistors below 100 Ohm or above 10 MOhm, capacitors below 10 pF, each
// named by its designator (`names`, by table place) and its stage.
// `band`: the design has a lowpass and a highpass half.
std::string impracticalParts(const ValueTable& values, const std::vector<RowKind>& kinds,
                             bool band, const circuit::DesignatorTable& names);

// A ladder: every inductor and capacitor to its nearest member. The source
// and load stay as typed: they are the system's impedance, not parts to buy.
ValueTable snapLadder(const ValueTable& exact, series::Series s);

}  // namespace korvelin
