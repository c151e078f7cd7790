#pragma once
// The LC ladder designs the simulation suite runs: every all-pole response
// type at orders 1 to 10 and two terminations, each with the response it must
// show between the source voltage and the load.
#include <vector>

#include "design_table.h"

namespace simulation {

inline constexpr int kMaxLadderOrder = 10;
inline constexpr int kLadderTopology = 2;

// Butterworth, Chebyshev I (0.5 and 1 dB), Bessel in its three
// normalisations and Legendre: the responses an LC ladder of poles realises.
const std::vector<ResponseKind>& ladderKinds();

// The source and load impedances as typed: "50" and "600".
const std::vector<ResistorValue>& ladderImpedances();

// The gain where the kind's all-pole response has unity gain: the divider of
// the terminations the engine draws for it.
double ladderFlatGain(const ResponseKind& kind, int order);

// One ladder design for a class index (0 lp, 1 hp, 2 bp, 3 bs). Its ideal
// is the all-pole response (lp, hp; bp the cascade of the lowpass half at the
// upper corner and the highpass half at the lower; bs the sum, as for the
// active designs) times the termination divider.
SimCase ladderCase(const ResponseKind& kind, int fclass, int order,
                   const DesignFrequency& frequency, const ResistorValue& timp, Format format);

// Lowpass and highpass ladders, orders 1 to 10, every kind and impedance.
std::vector<SimCase> ladderCases(const DesignFrequency& frequency, Format format);

}  // namespace simulation
