#pragma once
// The Chebyshev II and elliptic LC ladders the simulation suite runs (lowpass
// and highpass, orders 2 to 10, 40 and 80 dB, ripple 0.1 and 1 dB, 50 and
// 600 ohm), each with the full response it must show between the source
// voltage and the load: poles and stop-band zeros, for an even order at the
// frequency the modified even-order form moves it to.
#include <string>
#include <vector>

#include "design_table.h"

namespace simulation {

// A response with zeros as typed: type index 3 (Chebyshev II) or 4
// (elliptic), ripple and attenuation.
struct ZeroKind {
  std::string label;  // "ch2-40dB", "ell-0.1dB-80dB"
  int ftype = 3;
  double rippleDb = 0, attDb = 0;
  std::string rippleText = "1", attText;
};
const std::vector<ZeroKind>& zeroLadderKinds();

// 1 kHz and 10 MHz.
const std::vector<DesignFrequency>& zeroLadderFrequencies();

// |H| of the response (unity at its peak, no divider) at the normalised
// frequency w of the ladder's lowpass prototype: for an odd order the
// prototype at w; for an even order the prototype at the original frequency
// that the modification w'^2 = a (w^2 - z1^2) / (1 - w^2 / p1^2),
// a = (1 - 1/p1^2) / (1 - z1^2), maps onto w (z1 the lowest reflection zero,
// p1 the highest transmission zero), inverted here in closed form.
double zeroLadderGain(const ZeroKind& kind, int order, double w);

// The lowest frequency (normalised, of the ladder's lowpass prototype) from
// which on the response stays at the attenuation asked for.
double zeroLadderStopEdge(const ZeroKind& kind, int order);

// Whether the engine builds this ladder: odd Chebyshev II ladders of order 7
// and 9 at 40 dB leave a negative element and are refused.
bool zeroLadderBuilt(const ZeroKind& kind, int order);

// The normalised lowpass frequency of f (Hz) for the case's class: f / fc,
// fc / f, and for the band classes (corners f1, f2) the band transform's
// |f^2 - f1 f2| / (f (f2 - f1)) or its reciprocal for a band-stop.
double lowpassFrequency(int fclass, double f, double f1, double f2);

// One ladder of class index 0 ... 3; a band ladder lies between the corners
// `frequency.hz` and `frequency.upper()`, and a linear sweep through the band
// adds points on both corners.
SimCase zeroLadderCase(const ZeroKind& kind, int fclass, int order,
                       const DesignFrequency& frequency, const ResistorValue& timp, Format format);

// Every built ladder of the kinds above, lowpass and highpass, orders 2 to 10,
// both impedances, at one frequency in one format.
std::vector<SimCase> zeroLadderCases(const DesignFrequency& frequency, Format format);

// The corner pairs of the band table: 1 kHz/4 kHz and 10 kHz/1 MHz.
const std::vector<DesignFrequency>& zeroLadderBands();

// Every built band ladder of the kinds above, orders 2 to 8, 50 ohm, for
// one corner pair in one format.
std::vector<SimCase> zeroBandLadderCases(const DesignFrequency& band, Format format);

}  // namespace simulation
