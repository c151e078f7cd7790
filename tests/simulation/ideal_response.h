#pragma once
// The response a cascade of unity-gain stages is meant to realise, computed
// from the engine's prototype poles: every conjugate pair |sigma| + j*omega
// gives |p|^2 / (s^2 + 2|sigma| s + |p|^2), the real pole r of an odd order
// gives r / (s + r), every zero pair at +-j*z gives (s^2 + z^2) / z^2, so the
// lowpass has unity gain at DC.
#include <complex>

#include "korvelin/model.h"

namespace simulation {

using Complex = std::complex<double>;

// The normalised all-pole lowpass at the complex frequency s.
Complex prototypeLowpass(const korvelin::PoleResult& poles, Complex s);

// The band transforms: band-pass s -> (s^2 + w1 w2) / (s (w2 - w1)), band-stop
// its inverse, the prototype's DC gain at the centre (band-pass) or at DC.
enum class Shape { lowpass, highpass, bandpass, bandstop, bandpassTransform, bandstopTransform };

// A design's ideal response at f (Hz). For lowpass and highpass `f1` is the
// cutoff; for band designs f1 and f2 are the lower and upper corners.
//  lowpass:  H(j f/f1)            highpass: H(f1 / (j f)), unity at high frequency
//  bandpass: lowpass at f2 times highpass at f1
//  bandstop: lowpass at f1 plus highpass at f2
struct IdealResponse {
  korvelin::PoleResult poles;
  Shape shape = Shape::lowpass;
  double f1 = 1, f2 = 1;
  Complex at(double f) const;
};

}  // namespace simulation
