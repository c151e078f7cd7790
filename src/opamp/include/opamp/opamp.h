#pragma once
// Active stages built with real op-amps. Every op-amp is the one-pole
// amplifier of korvelin::OpAmp,
//   A(s) = a0 / (1 + s a0 / wt),  wt = 2 pi gbwHz,
// with infinite input and zero output impedance, or ideal (no OpAmp).
// Each stage kind is a nodal circuit (its parts between nodes, its op-amps'
// inputs and outputs) read with the value orders of Backend/stage_values.h,
// so the same circuit gives the transfer at any frequency and its poles and
// zeros.
#include <complex>
#include <optional>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::opamp {

using Complex = std::complex<double>;

// Every stage the engine draws; a notch stage is one circuit whether it
// passes DC (lowpass notch) or high frequencies (highpass notch).
enum class StageCircuit {
  rcLowpass, rcHighpass, skLowpass, skHighpass, mfbLowpass, mfbHighpass,
  notch, summing, mfbBandpass, loopBandpass, skBandpass
};

// A Sallen-Key or first-order row may hold gain parts after its filter
// parts (Backend/stage_values.h): Ra and Rb of a non-inverting amplifier of
// gain K = 1 + Rb/Ra, or the shunt part of an input divider of gain H. The
// row read as its unity-gain form: the divider reduced to its Thevenin part
// (series and shunt resistors in parallel, capacitors added), the gain
// parts left out. Every other row is its own unity form, K = H = 1.
struct UnityForm {
  StageValues values;
  double K = 1, H = 1;
  bool withGainParts = false;
};
UnityForm unityForm(StageCircuit kind, const StageValues& v);

// The open-loop gain at s (rad/s).
Complex openLoopGain(const OpAmp& amp, Complex s);

// Output over input of one stage at s (rad/s), signs included (the
// multiple-feedback, notch, loop and summing stages invert). Not for the
// summing stage, which adds two chains: see summingLoss.
Complex stageTransfer(StageCircuit kind, const StageValues& v, Complex s,
                      const std::optional<OpAmp>& amp);

// The summing stage's output is -(R3/R1 Vhp + R3/R2 Vlp) times this factor,
// 1 / (1 + (1 + R3/R1 + R3/R2) / A(s)); exactly 1 with an ideal op-amp.
Complex summingLoss(const StageValues& v, Complex s, const std::optional<OpAmp>& amp);

// A transfer function as its finite roots (rad/s) and a constant:
//   H(s) = k * prod(s - zeros) / prod(s - poles).
struct Roots {
  Complex k{1.0, 0.0};
  std::vector<Complex> poles, zeros;

  Complex at(Complex s) const;
};

// Every finite pole and zero of a stage (not the summing stage). None when
// the circuit's equations are singular (a part of zero or infinite value).
std::optional<Roots> stageRoots(StageCircuit kind, const StageValues& v,
                                const std::optional<OpAmp>& amp);

// The part of a stage that its ideal form describes: of the roots with
// `amp`, those nearest the roots the same values give with ideal op-amps,
// each refined to full precision. The op-amps' further roots E(s) are
// folded into k so that the dominant part and the whole stage agree in
// magnitude at the angular frequency `agreeAt` (0: at DC, where they then
// agree exactly; a highpass or band-pass stage agrees where it passes):
//   H(s) = dominant(s) * E(s),  |E(j agreeAt)| = 1.
std::optional<Roots> dominantRoots(StageCircuit kind, const StageValues& v,
                                   const std::optional<OpAmp>& amp, double agreeAt = 0);

}  // namespace korvelin::opamp
