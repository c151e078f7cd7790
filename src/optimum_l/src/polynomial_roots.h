#pragma once
// Roots of polynomials with whole coefficients, as exact as a double allows.
#include <complex>
#include <optional>
#include <vector>

#include <gmpxx.h>

#include "wide_horner.h"

namespace optimum_l::detail {

// A real polynomial's roots: those with positive imaginary part (each stands
// for itself and its conjugate) and the real ones.
struct ConjugateRoots {
    std::vector<std::complex<double>> upper;
    std::vector<double> real;
};

// All roots of `a` (highest power first, leading zeros ignored). Real
// roots come back with imaginary part exactly 0, complex roots in exact
// conjugate pairs: each upper root followed by its conjugate.
std::vector<std::complex<double>> polynomialRoots(const std::vector<mpz_class>& a);

// Double-precision estimates by conjugate-symmetric Aberth steps from a
// circle, with the fewest real roots the degree allows; no result when they
// do not settle. `a` (highest power first) has degree at least 1 and
// non-zero first and last coefficients.
std::optional<ConjugateRoots> aberthEstimates(const std::vector<double>& a);

// Double-precision estimates: eigenvalues of the companion matrix.
// `a` has degree at least 1 and a non-zero leading coefficient.
ConjugateRoots companionEstimates(const std::vector<double>& a);

// Simultaneous (Aberth) Newton steps against the exact coefficients,
// evaluated in double-double, until every root is as exact as a double
// allows; false when the roots do not settle within the sweep limit.
bool polishRoots(const std::vector<Wide>& a, ConjugateRoots& roots);

}  // namespace optimum_l::detail
