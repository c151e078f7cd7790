#pragma once
// What each row of an active design's value table realises, read back from
// its components (element orders as in Backend/stage_values.h): the pole
// frequency and Q, the zero frequency of a notch stage, and the gain the
// stage is meant to keep at one. Ideal op-amps.
#include <string>
#include <vector>

#include "korvelin/model.h"
#include "opamp/opamp.h"

namespace korvelin {

enum class RowKind {
  rcLow, rcHigh, skLow, skHigh, mfbLow, mfbHigh, notchLow, notchHigh, summing,
  mfbBand, loopBand, skBand  // the band-pass stages of a band design realised as sections
};

// The nodal circuit of a row's kind (opamp/opamp.h).
opamp::StageCircuit circuitOf(RowKind kind);

// The kind of every row, in table order (the first-order stage of an odd
// order, then each half's sections, then a band-stop design's summing stage).
std::vector<RowKind> rowKinds(const std::string& fclass, const std::string& ftopo, int order,
                              bool zeros);

// The kinds of a band design realised as sections: a notch row is a lowpass
// notch where its zero lies above its pole (`zeroAbove`), else a highpass notch.
std::vector<RowKind> sectionRowKinds(const std::vector<BandStage>& stages,
                                     const std::vector<bool>& zeroAbove);

// Zero where the stage has no such figure. `gain` and `gain2` are the
// stage's pass gains (the summing stage's two weights), positive.
struct StageFigures {
  double f0 = 0, Q = 0, fz = 0, gain = 0, gain2 = 0;
};
StageFigures stageFigures(RowKind kind, const StageValues& v);

// The gain the op-amp's loop sees (its noise gain, 1 + feedback over input):
// 1 for the unity-gain followers of the Sallen-Key and first-order stages
// (their amplifier's gain 1 + Rb/Ra where they amplify),
// 1 + R3/R1 (lowpass) or 1 + C1/C3 (highpass) for multiple feedback, the
// inverter's 1 + Rb/Ra + Rb/Rm for a notch stage (its busiest op-amp), and
// 1 + R3/R1 + R3/R2 for the summing stage, 1 + R2 (1/R1 + 1/R3) / 2 (about
// 2 Q^2, what the multiple-feedback band-pass asks of its op-amp at f0) and
// the inverter's 1 + Rb/Ra for the loop band-pass, and the Sallen-Key
// band-pass's own gain 1 + Rb/Ra.
double noiseGain(RowKind kind, const StageValues& v);

// The stage of table row `row` as every file names it ("Stage 2",
// "Stage 4 (highpass)", "Stage 1 (first order)", "Stage 5 (summing)"):
// stages count from 1 through the whole design. `band`: the design has a
// lowpass and a highpass half.
std::string stageLabel(RowKind kind, std::size_t row, bool band);

// The capacitors of a row: positions in its StageValues (a highpass row's
// input divider adds one).
std::vector<std::size_t> capacitorPositions(RowKind kind, const StageValues& v);

// Recomputes a row's resistors for its (snapped) capacitors so that it
// realises `target` again, where the topology allows it.
void resistorsFor(RowKind kind, StageValues& v, const StageFigures& target);

}  // namespace korvelin
