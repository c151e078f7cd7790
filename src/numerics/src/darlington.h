#pragma once
// The two steps of the Darlington synthesis shared by every prototype.
#include <algorithm>
#include <stdexcept>

#include "mp_poly.h"
#include "numerics/ladder_synthesis.h"

namespace numerics::detail {

// Working digits for a ladder of order n: the continued fraction loses
// digits roughly in proportion to the order. The most any ladder of that
// order is given.
unsigned ladderDigits(int n);

// The continued fraction kept fewer digits than asked for: more working
// digits may get it through.
struct DigitsLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Digits the all-pole continued fraction must keep: a double's 16 with
// room to spare (at fewer than a dozen its elements come out wrong).
constexpr unsigned kKeptDigits = 32;

// build() at `first` working digits, then at twice as many (up to
// ladderDigits(n)) for as long as it fails: its digit check, or an element
// that comes out negative because the digits ran out before the check saw
// it (a characteristic that no ladder realises fails at every precision).
template <typename Build>
LadderPrototype withRisingPrecision(int n, unsigned first, const Build& build) {
  for (unsigned digits = std::min(first, ladderDigits(n));; digits = std::min(2 * digits, ladderDigits(n))) {
    try {
      mp::WorkingPrecision working(digits);
      return build();
    } catch (const std::runtime_error&) {
      if (digits >= ladderDigits(n)) throw;
    }
  }
}

// Throws std::invalid_argument unless 1 <= n <= kMaxLadderOrder.
void requireLadderOrder(int n);

// The monic polynomial in s whose roots are the left-half-plane roots of
// p(-s^2), p given in powers of x = w^2 (for every root x_k the root
// s_k = -sqrt(-x_k)). p(0) must not be 0. `estimates` of the x_k, where
// there are any, as mp::roots takes them.
mp::Poly leftHalfPlaneFactor(const mp::Poly& p, const std::vector<std::complex<double>>& estimates = {});

// A polynomial of a continued fraction with, per coefficient, the sum of
// the magnitudes that went into it: the scale of its rounding error.
struct Tracked {
  mp::Poly c, size;
};
Tracked track(mp::Poly c);

// a - g s b for the g that cancels the top term of a; the term below must
// cancel too, up to rounding that leaves keptDigits of the sizes that went
// into it (else DigitsLost). Degree deg(b) - 1.
Tracked removeElement(const Tracked& a, const Tracked& b, const mp::Real& g, unsigned keptDigits);

// Appends to the ladder the Cauer I expansion of Y = a / b at infinity
// (deg a = deg b + 1, the first element a shunt capacitor when the ladder's
// next position is odd) and sets its load from what remains. Every step
// keeps keptDigits, 0 for half the working digits.
void continuedFraction(Tracked a, Tracked b, LadderPrototype& ladder, unsigned keptDigits = 0);

// Cauer I expansion of Y = (D + N) / (D - N) at infinity: D, N monic of the
// same degree with D(s)D(-s) - N(s)N(-s) a positive constant. Keeps
// kKeptDigits.
LadderPrototype cauerLadder(const mp::Poly& D, const mp::Poly& N);

}  // namespace numerics::detail
