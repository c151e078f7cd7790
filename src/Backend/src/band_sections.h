#pragma once
// A band-pass or band-stop design as the band transform of its lowpass
// prototype, cut into second-order sections: every prototype pole pair maps
// to two band pole pairs, the real pole of an odd order to one, and every
// prototype zero pair to two band zero pairs on the frequency axis. Each
// section becomes one stage.
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin {

// One section: its pole pair (f0 in Hz, Q), its zero pair on the frequency
// axis (fz in Hz; 0 for a band-pass numerator, a zero at DC and one at
// infinity) and its gain: at f0 for a band-pass section, at high frequency
// for a notch section.
struct BandSection {
  double f0 = 0, Q = 0, fz = 0, gain = 1;
};

// H(j 2 pi f) of one section (the stages' sign left out).
std::complex<double> sectionAt(const BandSection& section, double f);

// The sections of the band transform of `prototype` between the corners
// f1 < f2 (Hz), in cascade order (rising Q). The gains are spread so that
// the output of every stage but the last peaks at unity and the whole
// cascade has unity gain at the centre sqrt(f1 f2) (band-pass) or at DC and
// at high frequency (band-stop): the prototype's DC gain, as the lowpass
// designs keep it.
std::vector<BandSection> bandSections(const PoleResult& prototype, bool bandstop, double f1,
                                      double f2);

// The highest magnitude the output of any stage reaches, the last included.
double highestStageGain(const std::vector<BandSection>& sections);

// The whole cascade's magnitude in dB at f.
double cascadeDb(const std::vector<BandSection>& sections, double f);

// The stage that realises each section in topology `ftopo` ("sk", "mfb").
std::vector<BandStage> stagesFor(const std::vector<BandSection>& sections, const std::string& ftopo);

// One table row per section, in the value orders of Backend/stage_values.h,
// around the resistor value CV. No result when a value cannot be computed.
std::optional<ValueTable> sectionValues(const std::vector<BandSection>& sections,
                                        const std::vector<BandStage>& stages, double CV);

// The largest Q a multiple-feedback band-pass section takes (its resistors
// then spread by about 4 Q^2 = 400 around the resistor asked for, and its
// op-amp needs an open-loop gain well above 2 Q^2 = 200 at f0).
inline constexpr double kMfbBandpassMaxQ = 10.0;
// The Q range of the Sallen-Key band-pass: its Q rests on its gain,
// K = 3 - 1/Q, with a sensitivity of 3 Q - 1 (8 at Q = 3, so a 1 % gain
// resistor moves Q by up to about 5 %); below Q = 0.6 its gain resistor
// Rb = (2 - 1/Q) Ra grows too small to matter. Sections outside the ranges
// use the three-op-amp loop, whose Q rests on one resistor ratio alone.
inline constexpr double kSkBandpassMinQ = 0.6;
inline constexpr double kSkBandpassMaxQ = 3.0;

// The largest section Q a design takes. Every value is written with seven
// significant digits (a relative error up to 5e-7), which moves a section's
// f0 by up to about 1e-6; at a corner its magnitude changes by about
// 17 Q dB per unit of relative detuning, so eight sections of Q 1000 may
// stray by 0.1 dB, the most the response may.
inline constexpr double kMaxSectionQ = 1000;

}  // namespace korvelin
