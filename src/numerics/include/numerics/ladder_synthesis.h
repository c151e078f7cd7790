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
// Butterworth and Chebyshev I come from their closed forms. The others are
// synthesised in multiple precision, the digits growing with the order (and
// rising further whenever the continued fraction's digit check asks for
// it) so that every g comes out correct to double precision up to order
// kMaxLadderOrder; the prototypes are described exactly (integer or
// rational polynomials), never through double-precision poles, whose
// rounding the synthesis would amplify beyond use at high orders.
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
  // Ladders with finite transmission zeros only (else empty): per position
  // k - 1, the capacitor across the series inductor g_k that makes it a
  // parallel tank resonating at a transmission zero, 0 where the inductor
  // stands alone (and at the shunt positions).
  std::vector<double> tank;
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

// Ladders with finite transmission zeros, by zero shifting: from the input
// admittance Y = (E + F) / (E - F) (S21 = P / E, S11 = F / E) a part of the
// shunt capacitor is taken away so that the rest of Y vanishes at a zero
// j wz; the impedance then has a pole there, removed whole as a parallel LC
// tank in the series arm; and so on for every zero pair, the last shunt
// capacitor (and, even orders, a series inductor) closing the ladder into
// the load. Of the two dual forms this one (shunt capacitors, series tanks)
// has the fewer inductors: n/2 rounded down, against n + (n - 1)/2 for
// series inductors and series-LC shunt arms.
//
// Odd orders realise the response exactly between equal terminations. Even
// orders realise the modified even-order response (equal terminations):
// the frequency transformation w'^2 = a (w^2 - z1^2) / (1 - w^2 / p1^2),
// a = (1 - 1/p1^2) / (1 - z1^2), moves the lowest reflection zero z1 to 0
// and the highest transmission zero p1 to infinity and keeps the edge w = 1
// where it was (with the same gain there); the stop band keeps its
// attenuation and its edge moves up a little.
//
// The characteristic is built exactly from the zeros; only the roots of
// its pole polynomial are sought from the prototype's double-precision
// poles, which lead the polishing straight to them however crowded they
// are at the band edge (the digits come from the polishing, not from them).
//
// Chebyshev II as the prototypes place it: 3 dB down at 1, the stop band
// from cosh(acosh(e) / n), e^2 = 10^(attDb / 10) - 1.
//
// Orders above kMaxZeroLadderOrder are refused (std::invalid_argument): the
// double-precision zeros of higher orders crowd together until the root
// finding of the pole polynomial takes seconds or fails, and such ladders
// have no practical use.
constexpr int kMaxZeroLadderOrder = 30;
LadderPrototype chebyshev2Ladder(int n, double attDb);
// Elliptic: pass band to 1 with the ripple, stop band of attDb (> rippleDb).
LadderPrototype ellipticLadder(int n, double rippleDb, double attDb);

// The squared angular frequency that the even-order modification moves the
// original w^2 = x to, for the response's lowest reflection zero z1^2 and
// highest transmission zero p1^2 (both squared frequencies).
double modifiedSquare(double x, double z1Square, double p1Square);

}  // namespace numerics
