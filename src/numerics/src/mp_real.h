#pragma once
// Multiple-precision reals and complex numbers for the ladder synthesis.
// The precision is chosen per computation (WorkingPrecision): every value
// made while a WorkingPrecision lives carries its number of digits.
#include <string>

#include <boost/multiprecision/gmp.hpp>

namespace numerics::mp {

using Real = boost::multiprecision::mpf_float;

// Sets the precision (decimal digits) of the values made while it lives.
class WorkingPrecision {
 public:
  explicit WorkingPrecision(unsigned digits10);
  ~WorkingPrecision();
  WorkingPrecision(const WorkingPrecision&) = delete;
  WorkingPrecision& operator=(const WorkingPrecision&) = delete;
  unsigned digits() const { return digits_; }

 private:
  unsigned saved_;
  unsigned digits_;
};

// 10^-digits at the current precision: the size below which a relative
// correction no longer changes a value.
Real tolerance(unsigned digits10);
Real fromDouble(double x);
// Our own elementary functions: the library's versions for this type keep
// cached constants (pi, log 2) of whatever precision they were first used at,
// which limits them to a few dozen digits here.
Real pi();
Real sine(const Real& x);
Real cosine(const Real& x);
Real exponential(const Real& x);
Real logarithm(const Real& x);  // x > 0
Real nthRoot(const Real& x, int n);  // x > 0, n >= 1

struct Cx {
  Real re, im;
};
Cx operator+(const Cx& a, const Cx& b);
Cx operator-(const Cx& a, const Cx& b);
Cx operator*(const Cx& a, const Cx& b);
Cx operator/(const Cx& a, const Cx& b);
Real abs(const Cx& a);
// The square root with the non-negative real part.
Cx sqrt(const Cx& a);

}  // namespace numerics::mp
