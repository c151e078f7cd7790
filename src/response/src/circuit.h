#pragma once
// The circuit as written: the value table's rows as stages in the order the
// drawings chain them (first-order stage, then each half; a band-stop design's
// halves are two chains from the input into the summing stage; band sections
// one chain), or one ladder. Every active stage is built with the design's
// op-amp: its closed form for an ideal one, its nodal circuit for a one-pole
// op-amp.
#include <vector>

#include "response/response.h"
#include "scaled.h"
#include "stage_transfer.h"

namespace korvelin::response {

// The kind of every row of an active design's table, in table order.
std::vector<StageKind> stageKinds(const Design& design);

// The circuit's transfer function at s; the design must have a table.
Scaled circuitValue(const Design& design, const std::vector<StageKind>& kinds, Complex s);

// The circuit's curve at chosen frequencies (ascending, Hz); the design must
// have a table. Throws std::invalid_argument when its rows do not fit its
// stages.
Curve circuitCurve(const Design& design, const std::vector<double>& hz);

}  // namespace korvelin::response
