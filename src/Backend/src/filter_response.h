#pragma once
// The response a design realises, from its lowpass prototype: every stage
// has unity gain, so the lowpass is taken relative to its gain at DC (an
// even-order Chebyshev I or elliptic pass band starts at the bottom of its
// ripple), and the class places the prototype as the active designs do.
#include <functional>
#include <vector>

#include "numerics/prototype.h"

namespace korvelin::estimates {

// Band-pass and band-stop are the band transforms of the prototype; the
// halves shapes are the lowpass and highpass halves a design may be built of.
enum class Shape { lowpass, highpass, bandpass, bandstop, bandpassHalves, bandstopHalves };

// Where the prototype sits, in Hz. Lowpass and highpass: `f1` is the cutoff.
// Band designs: f1 and f2 are the lower and upper corners. The band-pass
// transform takes the prototype to W = (f^2 - f1 f2) / (f (f2 - f1)), the
// band-stop transform to W = f (f2 - f1) / (f1 f2 - f^2). Of halves, a
// band-pass is a lowpass at f2 cascaded with a highpass at f1, a band-stop
// the sum of a lowpass at f1 and a highpass at f2, each of the full order.
struct Placement {
  Shape shape = Shape::lowpass;
  double f1 = 1, f2 = 1;
};

// The roots of one side (zeros or poles) of a prototype as the factors of
// H(s) / H(0): each conjugate pair r, conj(r) as 1 - 2 s Re(1/r) + s^2 |1/r|^2,
// each real root r as 1 - s / r. On the imaginary axis a pair then costs one
// complex product.
struct RootFactors {
  std::vector<double> pairLinear;     // 2 Re(1/r)
  std::vector<double> pairQuadratic;  // |1/r|^2
  std::vector<double> realInverse;    // 1/r
};
struct PrototypeFactors {
  RootFactors zeros, poles;
};

// Throws std::invalid_argument when a complex root lacks its conjugate.
PrototypeFactors factorsOf(const numerics::Zpk& prototype);

// A response value as its natural logarithm: ln|H| and arg H.
struct LogGain {
  double lnMagnitude = 0;
  double phase = 0;
};

// The normalised lowpass prototype H(j w) / H(0) at w (any sign; w < 0 is the
// conjugate side the highpass transform lands on).
using PrototypeResponse = std::function<LogGain(double w)>;

// H(j w) / H(0) from the factors.
LogGain prototypeAt(const PrototypeFactors& prototype, double w);

// The attenuation in dB at f (> 0): -20 log10 |H(j 2 pi f)|. Carried as a
// logarithm, so that thousands of decibels neither underflow nor lose their
// digits; +infinity on a transmission zero.
double attenuationDb(const PrototypeResponse& prototype, const Placement& placement, double f);
double attenuationDb(const PrototypeFactors& prototype, const Placement& placement, double f);

}  // namespace korvelin::estimates
