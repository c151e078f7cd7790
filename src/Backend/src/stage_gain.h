#pragma once
// The pass-band gain of an active design: how it is spread over the stages,
// and how each stage kind takes its share.
//
// The rule: a gain above 0 dB goes to the last stage first, at most 20 dB a
// stage, then to the one before it, and so on; what no stage can take within
// 20 dB goes to the last stage on top. The earlier stages thus run at unity
// gain, so no op-amp output swings more than the filter's own output for a
// full-scale output, and each op-amp's noise gain stays at most 11 (where
// the total allows). A gain below 0 dB goes to the first stage, so that every
// output stays below the input. A band-stop design of halves adds two chains
// that must stay equal: its summing stage takes the whole gain. Band
// sections already carry gains of their own (each peaks at unity but the
// last); a gain above 0 dB is shared among them equally in decibels, which
// keeps every section's output below the filter's own and no one section's
// input resistor small, and a loss goes to the first.
//
// How each kind takes a gain G (V/V):
//   Sallen-Key and first-order stages: G > 1 turns the follower into a
//   non-inverting amplifier (two parts appended, see stage_values.h); G < 1
//   splits the input part into a divider (one part appended). The
//   Sallen-Key stage keeps equal resistors and finds its capacitor ratio for
//   the gain K (design equations and Q sensitivity after J. Karki,
//   "Analysis of the Sallen-Key Architecture", Texas Instruments SLOA024B,
//   2002):
//     lowpass  1/Q = 2/x + (1 - K) x,  x = sqrt(C2/C1) (feedback over shunt),
//     highpass 1/Q = 2/y + (1 - K) y,  y = sqrt(R2/R1) (shunt over feedback),
//     S(Q, K) = K Q x (or K Q y).
//   Multiple-feedback stages: the resistor ratio R3/R1 (lowpass) or the
//   capacitor ratio C1/C3 (highpass), their capacitor or resistor ratio
//   Q^2 (G + 2)^2 then follows.
//   Notch stages: Cf times G and Rm over G, which scales both numerator
//   terms and leaves poles and zeros. Summing stage: R3 times G.
//   Band sections take the gain in their own section gains (band_sections).
#include <vector>

#include "band_sections.h"
#include "stage_figures.h"

namespace korvelin {

// The most one stage takes under the rule, before the remainder.
inline constexpr double kMaxStageGain = 10.0;

// The gain of every row (V/V) for a total of `total`.
std::vector<double> spreadGain(double total, const std::vector<RowKind>& kinds);

// The band sections' share, multiplied into their gains.
void spreadSectionGain(std::vector<BandSection>& sections, double total);

// The row `unity` (a unity-gain row of its kind, as the stage design gives
// it) redesigned for the gain `gain`, with the same f0, Q and zero.
StageValues stageWithGain(RowKind kind, const StageValues& unity, double gain);

// The Sallen-Key or first-order row of `kind` with its own gain form (see
// stage_values.h), read as its unity-gain equivalent: an input divider
// reduced to its Thevenin part, and the gain parts left out. `K` is the
// amplifier's gain (1 for a follower), `H` the divider's (1 for none).
struct UnityView {
  StageValues values;
  double K = 1, H = 1;
};
UnityView unityView(RowKind kind, const StageValues& v);

// The Sallen-Key design for a gain: the capacitor (lowpass) or resistor
// (highpass) ratio's square root for Q and K >= 1.
double sallenKeyRatio(double Q, double K);

// S(Q, K) of an amplifying Sallen-Key row; 0 for every other row.
double qSensitivityToGain(RowKind kind, const StageValues& v);

}  // namespace korvelin
