#pragma once
// Roots of polynomials with whole coefficients, as exact as a double allows.
#include <complex>
#include <vector>

#include <gmpxx.h>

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
std::vector<std::complex<double>> polynomialRoots(std::vector<mpz_class> a);

// Double-precision estimates: eigenvalues of the companion matrix.
// `a` has degree at least 1 and a non-zero leading coefficient.
ConjugateRoots companionEstimates(const std::vector<mpz_class>& a);

// Simultaneous (Aberth) Newton steps against the exact coefficients,
// evaluated in double-double, until every root is as exact as a double allows.
ConjugateRoots polishRoots(const std::vector<mpz_class>& a, ConjugateRoots roots);

}  // namespace optimum_l::detail
