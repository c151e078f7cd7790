#pragma once
// Component values of a cascade of unity-gain active stages (Sallen-Key or
// multiple feedback), with a first-order RC stage in front for odd orders.
//
// Element orders (element 0 is the stage index):
//   Sallen-Key lowpass         k, R1, R2, C1, C2
//   multiple-feedback lowpass  k, R1, R2, C1, C2, R3
//   Sallen-Key highpass        k, C1, C2, R2, R1
//   multiple-feedback highpass k, C1, C2, R2, R1, C3
//   RC lowpass                 0, R, C
//   RC highpass                0, C, R
//   band-stop summing stage    n, R1, R2, R3 (n the number of sections)
//   notch stage                k, Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3
//   multiple-feedback band-pass k, R1, C1, R2, R3, C2
//   loop band-pass             k, Rin, C1, Rq, Ra, Rb, R2, C2, R3
//   Sallen-Key band-pass       k, R1, C1, R2, R3, R4, C2, Ra, Rb
//
// A notch stage realises a section with a pair of zeros (Chebyshev II and
// elliptic responses) in either topology: three op-amps, a lossy integrator
// (C1 with Rq; its output is the stage output) fed through Cf, an inverter
// (Ra in, Rb across) also fed through Rm from the stage input, and an
// integrator (R2 in, C2 across) that returns to the first through R3.
//
// The multiple-feedback band-pass (Delyiannis-Friend): R1 from the input to
// node A, C1 from A to the inverting input N, R2 from N to the output, R3
// from A to ground, C2 from A to the output; the multiple-feedback lowpass's
// places, part for part:
//   Vout/Vin = -(s C1 R2 / R1) / (s^2 C1 C2 R2 + s (C1 + C2) + 1/R1 + 1/R3).
//
// The Sallen-Key band-pass: R1 from the input to node A, C1 from A to the
// non-inverting input B, R2 from B to ground, R3 from A to the output (the
// positive feedback), R4 and C2 from A to ground; the op-amp amplifies B by
// K = 1 + Rb/Ra (Ra from its inverting input to ground, Rb to the output).
// The Sallen-Key lowpass's places I-A, A-B, B-ground, A-O, and three more:
//   Vout/Vin = K s C1 R2 / R1 / (s^2 C1 C2 R2 + s (C1 + C2 + C1 R2 (G - K/R3)) + G),
//   G = 1/R1 + 1/R3 + 1/R4.
//
// The loop band-pass is the notch stage's loop with Rin in the place of Cf
// and no Rm: the input reaches the lossy integrator's node through a resistor,
// so its output V1 is a band-pass:
//   V1/Vin = -(s / Rin) / (s^2 C1 + s / Rq + Rb / (Ra R2 C2 R3)).
//
// The summing stage adds the outputs of a band-stop design's lowpass and
// highpass chains with one inverting op-amp: R1 from the chain drawn just
// before it (the highpass chain), R2 from the lowpass chain, R3 the feedback.
//
// Every operation traps its own failures (a resistor or frequency of zero,
// lists too short): one CRITICAL record and no result.
#include <optional>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin {

// The design's table: for odd orders the RC stage first, then by class
// lp: lowpass stages at fc; hp: highpass stages at fc;
// bp: lowpass stages at ucorner, highpass stages at lcorner;
// bs: lowpass stages at lcorner, highpass stages at ucorner, then the
//     summing stage.
// `realPole` is the magnitude of the prototype's real pole: the RC stage
// sits at realPole * fc (lowpass) or fc / realPole (highpass). With `zeros`
// (one normalised zero frequency per section) every section is a notch stage.
std::optional<ValueTable> getValues_active(double CV, const std::vector<double>& Qs,
                                           const std::vector<double>& scales, double fc,
                                           double ucorner, double lcorner,
                                           const std::string& fclass, const std::string& ftopo,
                                           int order, double realPole,
                                           const std::vector<double>& zeros = {});

// One notch stage per section at `fc`: a lowpass notch (zero above the pole,
// unity gain at DC; zero and pole frequencies scales * fc and zeros * fc) or
// a highpass notch (zero below, unity gain at high frequency; fc / scales and
// fc / zeros). Numbered from 0.
std::optional<ValueTable> getValues_notch(const std::vector<double>& Qs, double CV, double fc,
                                          const std::vector<double>& scales,
                                          const std::vector<double>& zeros, bool lowpass);

// One lowpass stage per section at the frequency `fc`, numbered from 0.
std::optional<ValueTable> getValues_LP(const std::vector<double>& Qs, double CV, double fc,
                                       const std::vector<double>& scales,
                                       const std::string& ftopo);

// One highpass stage per section at the frequency `fc`, numbered from 0.
std::optional<ValueTable> getValues_HP(const std::vector<double>& Qs, double CV, double fc,
                                       const std::vector<double>& scales,
                                       const std::string& ftopo);

// The first-order stage with its corner at `fc`, for "lp" or "hp".
std::optional<StageValues> getSimpleRC(double fc, double CV, const std::string& fclass);

}  // namespace korvelin
