#pragma once
// Element values of the doubly terminated LC lowpass ladder that realises an
// all-pole prototype exactly, by Darlington synthesis: from the transducer
// gain |S21(jw)|^2 = 1 / (1 + K(w^2)) the reflection |S11|^2 = K / (1 + K)
// is split into S11 = -N(s)/D(s) (D the prototype's Hurwitz denominator, N
// its minimum-phase reflection numerator, both monic), the input admittance
// Y = (D + N) / (D - N) is expanded as a continued fraction at infinity
// (Cauer I), and every quotient is one element.
//
// The ladder: source 1 ohm, then g1 a shunt capacitor, g2 a series inductor,
// g3 a shunt capacitor, ..., then the load. Farads and henries at the
// prototype's frequency 1 (rad/s).
//
// The load follows from the response and is not an argument: |S21(0)|^2 =
// 1 / (1 + K(0)) = 4 R / (1 + R)^2. It is 1 whenever K(0) = 0 (Butterworth,
// Bessel, Legendre, odd-order Chebyshev I). An even-order Chebyshev I starts
// at the bottom of its ripple (K(0) = eps^2) and cannot be realised between
// equal terminations; with a shunt capacitor first its load is the smaller
// of the two resistances of that DC gain, tanh^2(beta/4) = 1 / coth^2(beta/4)
// with beta = ln(coth(ripple_dB * ln(10) / 40)): the tabulated
// g(n+1) = coth^2(beta/4) read as a load conductance.
//
// All arithmetic is done in multiple precision, the digits growing with the
// order so that every g comes out correct to double precision up to order
// kMaxLadderOrder; the prototypes are described exactly (closed forms,
// integer or rational polynomials), never through double-precision poles,
// whose rounding the synthesis would amplify beyond use at high orders.
//
// Every routine throws std::invalid_argument for an order below 1 or above
// kMaxLadderOrder or an unusable parameter, and std::runtime_error when the
// synthesis fails (a characteristic that no ladder realises).
#include <vector>

#include "numerics/bessel.h"
#include "numerics/rational_poly.h"

namespace numerics {

constexpr int kMaxLadderOrder = 100;

struct LadderPrototype {
  std::vector<double> g;  // g1 ... gn
  double load = 1.0;      // load resistance, ohms
};

// Butterworth, 3 dB down at 1.
LadderPrototype butterworthLadder(int n);

// Chebyshev I with the ripple in dB (> 0), down by the ripple at 1.
LadderPrototype chebyshev1Ladder(int n, double rippleDb);

// Bessel with the normalisations of besselap.
LadderPrototype besselLadder(int n, BesselNorm norm);

// Any all-pole response, from its characteristic K (constant term first, in
// powers of x = w^2): exact rational coefficients, degree n (the order),
// K(x) >= 0 for x >= 0. Its roots other than x = 0 must be simple.
LadderPrototype ladderFromCharacteristic(const RationalPoly& K);

}  // namespace numerics
