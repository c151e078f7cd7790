#pragma once
// A design's value table snapped to a series of standard values.
#include <vector>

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

// A ladder: every element, terminations included, to its nearest member.
ValueTable snapLadder(const ValueTable& exact, series::Series s);

}  // namespace korvelin
