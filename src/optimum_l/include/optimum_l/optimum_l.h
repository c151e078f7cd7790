// Optimum-L (Legendre) low-pass prototype: the steepest monotonic
// ("optimum-L") magnitude response, built from exact integer polynomials.
#pragma once

#include <complex>
#include <vector>

#include <gmpxx.h>

namespace optimum_l {

// Coefficients of the optimum-L polynomial L_N(w), highest power first,
// exact: 2N + 1 entries, odd powers and the constant 0, L_N(1) = 1.
// N = 0 gives {0}; a negative N throws std::invalid_argument.
std::vector<mpz_class> optimum_poly(int N);

// All complex roots of the integer polynomial a (highest power first):
// double-precision Aberth estimates (the eigenvalues of the companion matrix
// when those do not settle), polished in double-double against the exact
// coefficients to about the last bit of a double. Real roots have imaginary
// part exactly 0, complex ones come in exact conjugate pairs; an even
// polynomial lists the roots of each conjugate pair of x^2 first, by rising
// imaginary part. Once the roots are found, throws std::runtime_error
// "Legendre filter cannot be accurately computed for order %s" when
// N = (a.size() - 1) / 2 exceeds 25.
std::vector<std::complex<double>> _roots(const std::vector<mpz_class>& a);

// Normalised low-pass prototype: no finite zeros, the N left-half-plane
// poles, gain = product of the pole magnitudes (H(0) = 1); |H(j)|^2 = 1/2.
// Orders above 25 throw the order message of _roots.
struct Prototype {
    std::vector<std::complex<double>> zeros;
    std::vector<std::complex<double>> poles;
    double gain;
};

Prototype legendreap(int N);

}  // namespace optimum_l
