#pragma once
// Pre-distortion of active stages for a real op-amp. A one-pole op-amp
// moves every stage's pole pair (and zero pair) and adds poles of its own.
// The stage's values are recomputed for shifted figures (f0, Q, zero, gain)
// such that, with the op-amp, the pair the ideal stage describes lands on
// the figures the ideal values had; the op-amp's own poles stay, and what
// they cost in the pass band is measured.
#include <optional>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "korvelin/model.h"
#include "stage_figures.h"

namespace korvelin {

// A stage's figures with `amp` (none: ideal): those of the pole and zero
// pairs its ideal form describes, with the op-amps' own roots folded into
// its gain at DC. Gains as in stageFigures: at DC for a lowpass, at high
// frequency for a highpass, at f0 for a band-pass. No result for the
// summing stage or where the circuit cannot be solved.
std::optional<StageFigures> realisedFigures(RowKind kind, const StageValues& v,
                                            const std::optional<OpAmp>& amp);

// The values that realise the figures of `ideal` with `amp`, to 1e-10
// relative; none where no positive values do (or the iteration does not
// settle). The summing stage's weights are kept at DC.
std::optional<StageValues> predistort(RowKind kind, const StageValues& ideal, const OpAmp& amp);

// The largest difference in dB between a stage written with `values` and
// built with `amp`, and the ideal stage `ideal` with ideal op-amps, over
// the bands.
double stageDeviationDb(RowKind kind, const StageValues& values, const StageValues& ideal,
                        const OpAmp& amp, const std::vector<Band>& bands);

// The largest pass-band deviation a pre-distorted stage may keep.
inline constexpr double kStageDeviationDb = 0.1;

// The smallest gain-bandwidth (within 1 %, from `amp`'s upwards) at which
// the stage is pre-distorted with at most kStageDeviationDb left.
double sufficientGbw(RowKind kind, const StageValues& ideal, const OpAmp& amp,
                     const std::vector<Band>& bands);

// One stage of a design for an op-amp: pre-distorted where that brings it
// nearer its ideal (the ideal values where no positive values realise it
// or they would stray further).
struct PredistortedStage {
  StageValues values;        // as written
  bool predistorted = false;
  double deviationDb = 0;    // the stage as written against its ideal, in the pass bands
  double sufficientGbwHz = 0;  // where it strays beyond the allowance: the gain-bandwidth that would do
};

PredistortedStage predistortStage(RowKind kind, const StageValues& ideal, const OpAmp& amp,
                                  const std::vector<Band>& bands);

}  // namespace korvelin
