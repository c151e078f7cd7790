#pragma once
// What the pass-band gain and a single supply add to a design: the single
// supply's reference and coupling network, and the report's lines on the
// supply and on each stage's gain.
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "stage_figures.h"

namespace korvelin {

// The divider's resistors, the input's bias resistor and the output's load.
inline constexpr double kDividerOhms = 100e3, kBiasOhms = 100e3, kLoadOhms = 100e3;
inline constexpr double kDecouplingFarads = 10e-6;
// The coupling corners lie this far below the lowest pass-band frequency:
// the plot reaches two decades below it, where the two corners together
// then move the response by under 0.01 dB (each 10 log10(1 + (1/30)^2)).
inline constexpr double kCouplingBelow = 3000;

// The network of the request's supply for the written table (`table` its
// texts, `kinds` its rows' kinds). Dual: none. Single: the divider; the buffer where any resistor
// returns to the reference; input and output coupling for a highpass, a
// band-pass and a design that asks for AC coupling, each capacitor the E6 value at or above what puts its corner
// kCouplingBelow under the lowest pass-band frequency (the input's with the
// smaller of the bias resistor and the first stage's least resistor).
SupplyNetwork supplyNetwork(const ConvertedRequest& r, const ValueTable& written,
                            const std::vector<RowKind>& kinds, const TextTable& table, int order,
                            const std::vector<BandStage>& bandStages);

// The report's lines: the gain and how it is spread (each stage's gain, and
// the Sallen-Key stages' S of Q to their gain), then the supply and its
// network. Empty for a unity-gain design on the dual supply.
std::string gainAndSupplyBlock(const ConvertedRequest& r, const ValueTable& written,
                               const std::vector<RowKind>& kinds, bool band,
                               const SupplyNetwork& supply);

}  // namespace korvelin
