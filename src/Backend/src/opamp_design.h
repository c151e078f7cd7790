#pragma once
// A design's stages made for its op-amp: every row pre-distorted, band
// sections the op-amp cannot carry moved to the three-op-amp loop, the
// warnings of stages that still stray and the report's lines.
#include <optional>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "band_plan.h"
#include "stage_figures.h"

namespace korvelin {

// A band-pass section whose multiple-feedback or Sallen-Key stage the
// op-amp cannot carry within the allowance becomes a loop band-pass, whose
// op-amps each work at a noise gain near 2.
void sectionStagesForOpAmp(const ConvertedRequest& r, SectionPlan& plan);

struct OpAmpStages {
  ValueTable values;    // as written (before standard values)
  std::string warnings; // one line per stage that strays beyond the allowance
  std::string block;    // the report's lines: the op-amp and every stage before and after
  std::string refusal;  // not empty: the op-amp is too slow for any value
};

// The table made for `r.opAmp` (which must be set), from the ideal table.
OpAmpStages stagesForOpAmp(const ConvertedRequest& r, const ValueTable& ideal,
                           const std::vector<RowKind>& kinds,
                           const std::vector<BandStage>& bandStages);

}  // namespace korvelin
