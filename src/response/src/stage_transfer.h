#pragma once
// The transfer function of every stage the engine draws, in terms of its
// components (value orders as in Backend/stage_values.h and ladder_values.h),
// with ideal op-amps. Signs included: the multiple-feedback, notch, loop and
// multiple-feedback band-pass and summing stages invert; the Sallen-Key
// stages (the band-pass too) do not.
#include "scaled.h"
#include "korvelin/model.h"
#include "opamp/opamp.h"

namespace korvelin::response {

enum class StageKind {
  rcLowpass, rcHighpass, skLowpass, skHighpass, mfbLowpass, mfbHighpass,
  notch, summing, mfbBandpass, loopBandpass, skBandpass
};

// The row kind of a band section.
StageKind stageKind(BandStage stage);

// The nodal circuit of a kind (opamp/opamp.h).
opamp::StageCircuit circuitOf(StageKind kind);

// The Sallen-Key and first-order kinds, whose rows may hold gain parts
// after their own (an amplifier's Ra and Rb, or a divider's shunt part).
bool takesGainParts(StageKind kind);

// One active stage row (element 0 the stage index) at the complex frequency s.
// The summing stage is handled by the chain (it adds two chains).
Complex stageTransfer(StageKind kind, const StageValues& v, Complex s);

// The summing stage's weights: output = -(R3/R1) highpass - (R3/R2) lowpass.
struct SummingWeights {
  double highpass = 0, lowpass = 0;
};
SummingWeights summingWeights(const StageValues& v);

// A doubly terminated ladder (source, elements, load) of class lp, hp, bp or
// bs: load voltage over source voltage, by the chain of its two-ports. A
// lowpass or highpass list laid out with series tanks (korvelin/ladder_layout.h)
// is read as such.
Scaled ladderTransfer(const std::string& fclass, int order, const LadderValues& v, Complex s);

}  // namespace korvelin::response
