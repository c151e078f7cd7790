#pragma once
// The ideal transfer function of a design, by class:
//   lowpass  H(s / wc), unity at DC       highpass H(wc / s), unity at infinity
//   band-pass  the prototype under s -> (s^2 + w0^2) / (B s), unity at w0
//   band-stop  the prototype under s -> B s / (s^2 + w0^2), unity at DC
// with w0^2 = w1 w2 and B = w2 - w1 (Williams and Taylor, Electronic Filter
// Design Handbook, the band-pass and band-stop transformations).
// A ladder's ideal carries the divider of its terminations.
//
// An active band design realised as halves is built to another function:
//   band-pass  lowpass at the upper corner times highpass at the lower
//   band-stop  lowpass at the lower corner plus highpass at the upper
#include "rational.h"
#include "response/response.h"

namespace korvelin::response {

// The ideal that is plotted and whose step response is shown.
IdealFunction idealFunction(const Design& design);

// The ideal the circuit realises: idealFunction, but the halves' own function
// for an active band design realised as halves.
IdealFunction realisationFunction(const Design& design);

}  // namespace korvelin::response
