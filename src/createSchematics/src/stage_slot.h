#pragma once
// Where a stage drawing sits and what feeds it. An active cascade is one
// chain from "SignalIn"; a band-stop design draws two chains from "SignalIn"
// and a summing stage, so a stage's cell on the sheet and its input net
// cannot always be read from its stage number.
#include <string>

#include "createSchematics/detail/drawing_plan.h"

namespace korvelin {

using detail::StagePlacement;

inline constexpr int kStagesPerRow = 3;

inline bool startsRow(int cell, int columns = kStagesPerRow) { return cell % columns == 0; }

// The first cell of the row after the one that holds `cells` cells from 0.
inline int nextRowStart(int cells, int columns = kStagesPerRow) {
  return (cells + columns - 1) / columns * columns;
}

// Stage `stage` of a chain whose first stage `firstStage` sits in cell
// `firstCell`: the first takes "SignalIn", a later one starting a row the
// previous stage's output label, the others the previous cell's output point.
// Rows hold `columns` cells.
inline StagePlacement chainPlacement(int stage, int firstStage = 0, int firstCell = 0,
                                     int columns = kStagesPerRow) {
  const int position = stage - firstStage;
  StagePlacement p{firstCell + position, "", position == 0, "", columns};
  if (position == 0)
    p.input = "SignalIn";
  else if (startsRow(p.cell, columns))
    p.input = "OutStage" + std::to_string(stage - 1);
  return p;
}

inline StagePlacement placementOf(const std::optional<StagePlacement>& given, int stage,
                                  int columns = kStagesPerRow) {
  return given ? *given : chainPlacement(stage, 0, 0, columns);
}

}  // namespace korvelin
