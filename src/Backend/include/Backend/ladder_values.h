#pragma once
// Component values of the doubly terminated LC ladder (topology "lum").
//
// The ladder realises the prototype response exactly: its normalised
// elements come from a Darlington synthesis of the response (see
// numerics/ladder_synthesis.h), then are scaled to the frequency and the
// target impedance. A LadderValues list is, by position:
//   0            the source resistance, timp
//   1 ... order  the elements in ladder order
//   order + 1    the load resistance: timp, except for an even-order
//                Chebyshev I, whose ladder needs the load timp * tanh^2(beta/4)
//                = timp / coth^2(beta/4), beta = ln(coth(rip * ln(10) / 40))
// Lowpass ladder (g the normalised element, w = 2 pi f):
//   odd positions  shunt capacitors   g / (w timp)      farads
//   even positions series inductors   g timp / w        henries
// Highpass ladder (the lowpass ladder with s -> 1/s):
//   odd positions  shunt inductors    timp / (w g)      henries
//   even positions series capacitors  1 / (w timp g)    farads
// An odd order therefore ends with a shunt element (capacitor, or inductor
// for a highpass).
//
// Chebyshev II and elliptic ladders ("ch2", "ell") realise each finite
// transmission zero by a parallel LC tank in a series arm, laid out as
// korvelin/ladder_layout.h describes: a tank arm holds its capacitor, then
// its inductor (t the normalised tank capacitor):
//   lowpass  Ct = t / (w timp),     Lt = g timp / w
//   highpass Ct = 1 / (w timp g),   Lt = timp / (w t)
// (the highpass tank is the lowpass tank with s -> 1/s: its inductor
// becomes the capacitor and its capacitor the inductor). Even orders are the
// modified even-order response (numerics/ladder_synthesis.h): equal
// terminations, the edge on the design frequency. A response whose ladder
// synthesis fails (an element that is not positive, the digit check) has no
// ladder; ladderFailure names why.
//
// Band ladders (corners w1 < w2, w0^2 = w1 w2, B = w2 - w1) hold 2 order + 2
// numbers: the source, then per prototype element k (k = 1 ... order) its
// two transformed elements, capacitor first, at positions 2k - 1 (farads)
// and 2k (henries), then the load:
//   band-pass, s -> (s^2 + w0^2) / (B s):
//     odd k, a parallel LC tank to ground  C = g / (B timp),  L = B timp / (w0^2 g)
//     even k, a series LC in the line      C = B / (w0^2 g timp),  L = g timp / B
//   band-stop, s -> B s / (s^2 + w0^2):
//     odd k, a series LC to ground         C = g B / (w0^2 timp),  L = timp / (g B)
//     even k, a parallel LC tank in the line  C = 1 / (g B timp),  L = g B timp / w0^2
// Every one of them resonates at w0. The terminations are the prototype's.
// A Chebyshev II or elliptic band ladder transforms each series tank
// (normalised inductor g, capacitor t) into an arm of four entries, all in
// the line (korvelin/ladder_layout.h): a parallel pair Cp, Lp beside a series
// branch Cs, Ls, each pair resonating at w0:
//   band-pass  Cp = t / (B timp),  Lp = B timp / (w0^2 t)      (from t)
//              Cs = B / (w0^2 g timp),  Ls = g timp / B        (from g)
//   band-stop  Cp = 1 / (g B timp),  Lp = g B timp / w0^2      (from g)
//              Cs = t B / (w0^2 timp),  Ls = timp / (t B)      (from t)
//
// The response is described by its type and parameters rather than by its
// double-precision poles: the synthesis needs the prototype exactly to stay
// correct up to the highest order.
//
// Failures: one CRITICAL record with the operation's context phrase and no
// result.
#include <optional>
#include <string>

#include "korvelin/model.h"

namespace korvelin {

// The prototype a ladder realises.
struct LadderResponse {
  std::string ftype;  // "but", "bes", "ch1", "leg", "ch2" or "ell"
  int order = 0;      // 1 ... 100 (1 ... 30 for "ch2" and "ell")
  double rip = 0.0;   // pass-band ripple in dB, for "ch1" and "ell" (> 0)
  std::string op;     // Bessel normalisation, for "bes": "delay", "phase" or "mag"
  double att = 0.0;   // stop-band attenuation in dB, for "ch2" and "ell"
};

// One ladder at the frequency f (hertz): a lowpass ladder for fclass "lp",
// a highpass ladder for "hp". Fails ("Failed in getValues_lum") for a timp
// or f of 0, another class, or a response without a ladder.
std::optional<LadderValues> getValues_lum(const LadderResponse& response, double timp, double f,
                                          const std::string& fclass);

// The design's table, one ladder:
//   lp, hp: the ladder of that class at fc
//   bp, bs: the band ladder between lcorner and ucorner (above)
// A ladder that fails (its getValues_lum record is the only one) stays in the
// table as an empty list, which the driver's conversion refuses. A response
// without a ladder, an unknown class, or band corners that are not
// 0 < lcorner < ucorner fail here ("Failed in getValues_passive").
// `synthesis`, when given, learns what came of the response's ladder
// synthesis, so that a refusal can name the reason without synthesising the
// ladder again (ladderFailure): it stays untried when the class or the
// corners were refused first.
struct LadderSynthesis {
  bool tried = false;
  std::optional<std::string> failure;  // ladderFailure's words, when it failed
};
std::optional<ValueTable> getValues_passive(const LadderResponse& response, double timp,
                                            double fc, double ucorner, double lcorner,
                                            const std::string& fclass,
                                            LadderSynthesis* synthesis = nullptr);

// Whether the response's ladder has transmission zeros (series tanks).
bool hasTransmissionZeros(const std::string& ftype);

// Why the response has no ladder (the synthesis's own words: an element
// that is not positive, a failed digit check, an order out of range), or
// nothing when its ladder synthesises.
std::optional<std::string> ladderFailure(const LadderResponse& response);

}  // namespace korvelin
