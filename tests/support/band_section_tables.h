#pragma once
// Value tables of band designs realised as band sections, made by hand for
// the writer tests: each section from its centre frequency, Q and gain with
// the design equations of its circuit, and each section's transfer function
// worked out from the values as a table holds them (the band-pass circuits'
// as Backend/stage_values.h gives them, the notch's from the nodal equations
// at the inverting inputs of its three op-amps).
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::testing {

struct SectionSpec {
  BandStage kind = BandStage::mfbBandpass;
  double f0 = 1000;  // Hz, the pole pair's frequency
  double q = 1;
  double gain = 1;  // band-pass: |H| at f0; notch: |H| far above the zero
  double fz = 0;    // Hz, a notch section's zero; unused otherwise
};

// "mfb", "loop", "notch" or "sk".
std::string kindName(BandStage kind);

// One row per section, the stage index first, the values in the order of
// Backend/stage_values.h, as numbers. Every section takes resistors about
// `resistor`. No two values of a multiple-feedback or loop band-pass are
// equal, so that a value in the wrong place changes the response; the
// Sallen-Key band-pass takes the equal-part design (C1 = C2, R3 = Ra = R),
// where R1, R2, R3, R4 and Rb still differ.
TextTable sectionTable(const std::vector<SectionSpec>& sections, double resistor = 10e3);

// The op-amps of a chain of sections: one a multiple-feedback or Sallen-Key
// band-pass, three a loop band-pass or notch.
std::size_t opAmpCount(const std::vector<BandStage>& sections);

// The band sections the engine realises a command-line design with: the
// words of --class and --topology, --order, --lower and --upper as given,
// every other option at its default; none where it draws no sections.
std::vector<BandStage> commandLineSections(const std::string& fclass, const std::string& topology,
                                           const std::string& order, const std::string& lower,
                                           const std::string& upper);

// The transfer function of one row (values without their index read as
// numbers) at the complex frequency s, from the circuit of its kind:
//   multiple-feedback band-pass (R1 C1 R2 R3 C2)
//     H = -(s C1 R2 / R1) / (s^2 C1 C2 R2 + s (C1 + C2) + 1/R1 + 1/R3)
//   loop band-pass (Rin C1 Rq Ra Rb R2 C2 R3)
//     H = -(s / Rin) / (s^2 C1 + s / Rq + Rb / (Ra R2 C2 R3))
//   Sallen-Key band-pass (R1 C1 R2 R3 R4 C2 Ra Rb), K = 1 + Rb/Ra,
//   G = 1/R1 + 1/R3 + 1/R4
//     H = K s C1 R2 / R1 / (s^2 C1 C2 R2 + s (C1 + C2 + C1 R2 (G - K/R3)) + G)
//   notch (Cf C1 Rq Ra Rb Rm R2 C2 R3)
//     H = -(s^2 Cf + Rb / (Rm R2 C2 R3)) / (s^2 C1 + s / Rq + Rb / (Ra R2 C2 R3))
std::complex<double> sectionResponse(BandStage kind, const std::vector<double>& values,
                                     std::complex<double> s);

}  // namespace korvelin::testing
