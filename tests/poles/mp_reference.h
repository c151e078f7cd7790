#pragma once
// High-precision reference prototypes (MPFR, 120 decimal digits) for the pole
// tests. Butterworth and Chebyshev poles come from their closed forms; Bessel
// and elliptic poles are Newton-polished in high precision against their
// defining equations, starting from the double poles under test, and the
// polished set is checked for completeness before it is used.
#include <boost/multiprecision/mpfr.hpp>
#include <complex>
#include <vector>

namespace mpref {

using Real = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<120>,
                                           boost::multiprecision::et_off>;

struct Cx {
  Real re, im;
};
Cx operator+(const Cx& a, const Cx& b);
Cx operator-(const Cx& a, const Cx& b);
Cx operator*(const Cx& a, const Cx& b);
Cx operator/(const Cx& a, const Cx& b);
Real abs(const Cx& a);
Cx fromDouble(std::complex<double> z);
std::complex<double> toDouble(const Cx& z);

// Relative distance |a - b| / |b| in high precision.
double relativeError(std::complex<double> a, const Cx& b);

Real pi();
Real fromDb(double db);  // sqrt(10^(db/10) - 1)

// Upper-half-plane members of the left-half-plane pairs, written with both
// parts positive (|sigma| + j omega), as closed forms.
std::vector<Cx> butterworthPairs(int n);
std::vector<Cx> chebyshev1Pairs(int n, double rippleDb);
Real chebyshev1RealPole(int n, double rippleDb);  // its magnitude
// Stop edge cosh(acosh(E)/n), E = sqrt(10^(att/10) - 1).
Real chebyshev2StopEdge(int n, double attDb);
std::vector<Cx> chebyshev2Pairs(int n, double attDb, const Real& stopEdge);

// Roots of the reverse Bessel polynomial polished from `guesses` (all n of
// them, left half plane) and checked against the sums of roots and of their
// reciprocals and the product. Throws std::runtime_error if the set is not
// the complete root set.
std::vector<Cx> besselDelayRoots(int n, const std::vector<std::complex<double>>& guesses);
// Factor that turns the delay poles into "phase" and "mag" poles.
Real besselPhaseScale(int n);
Real besselMagScale(int n, const std::vector<Cx>& delayRoots);

// Elliptic prototype: selectivity k and transmission-zero frequencies from
// theta functions of the nome; poles polished on 1 + eps^2 R_n(w)^2 = 0.
struct Elliptic {
  Real eps;                 // pass-band ripple factor
  Real k;                   // selectivity, pass edge / stop edge
  std::vector<Real> zeros;  // frequencies of the transmission zeros
};
Elliptic ellipticDesign(int n, double rippleDb, double attDb);
// Roots of 1 + eps^2 R^2 polished from the double poles (s-plane, left half).
std::vector<Cx> ellipticPoles(const Elliptic& d, int n, const std::vector<std::complex<double>>& guesses);
// |H(jw)|^2 of the reference (unit maximum), for the attenuation checks.
Real ellipticPowerGain(const Elliptic& d, int n, const Real& w);

}  // namespace mpref
