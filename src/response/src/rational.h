#pragma once
// The ideal transfer function as a sum of pole-zero terms in s (rad/s):
// one term for every class but the active band-stop, whose ideal is the sum
// of its lowpass and highpass halves.
#include <vector>

#include "scaled.h"

namespace korvelin::response {

struct PoleZeroTerm {
  // The gain as its natural logarithm: a hundred poles far from the origin
  // give gains beyond the range of a double.
  double logGain = 0.0;
  std::vector<Complex> zeros, poles;

  Scaled at(Complex s) const;
  // d/ds of ln H: sum of 1/(s - z) less sum of 1/(s - p) (a zero at s itself
  // left out).
  Complex logDerivative(Complex s) const;
  // The factor that makes the term take `target` at s (away from its zeros).
  void normaliseAt(Complex s, double target);
};

using IdealFunction = std::vector<PoleZeroTerm>;

Scaled valueOf(const IdealFunction& ideal, Complex s);

// The value at s = j omega and the group delay -d(arg H)/d(omega) there.
struct PointValue {
  Scaled value;
  double delay = 0;
};
PointValue pointOf(const IdealFunction& ideal, double omega);

}  // namespace korvelin::response
