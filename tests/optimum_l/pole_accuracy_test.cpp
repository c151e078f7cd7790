// Optimum-L poles against an independent 256-bit reference: all roots of
// D(s) = 1 + L_N(s/j) found by Aberth iteration in MPFR, from points on a
// circle (no use of the double-precision results), on the full degree-2N polynomial.
#include <gtest/gtest.h>

#include <boost/multiprecision/mpfr.hpp>
#include <cmath>
#include <complex>
#include <iostream>
#include <vector>

#include "optimum_l/optimum_l.h"

namespace {

using Real = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<80>,
                                           boost::multiprecision::et_off>;

struct Big {
    Real re, im;
};
Big operator+(const Big& a, const Big& b) { return {a.re + b.re, a.im + b.im}; }
Big operator-(const Big& a, const Big& b) { return {a.re - b.re, a.im - b.im}; }
Big operator*(const Big& a, const Big& b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Big operator/(const Big& a, const Big& b) {
    const Real n = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / n, (a.im * b.re - a.re * b.im) / n};
}
Real magnitude(const Big& a) { return sqrt(a.re * a.re + a.im * a.im); }

// D(s) for order N, highest power first, built here from L_N by w^2 = -s^2.
std::vector<Real> polesPolynomial(int N) {
    const std::vector<mpz_class> L = optimum_l::optimum_poly(N);
    std::vector<Real> d;
    for (std::size_t i = 0; i < L.size(); ++i) {
        const std::size_t power = L.size() - 1 - i;  // of w; w^power = (-1)^(power/2) s^power
        Real c(L[i].get_str());
        if (power % 4 == 2) c = -c;
        d.push_back(c);
    }
    d.back() += 1;
    return d;
}

void evaluate(const std::vector<Real>& a, const Big& z, Big& p, Big& dp) {
    p = {0, 0};
    dp = {0, 0};
    for (const Real& c : a) {
        dp = dp * z + p;
        p = p * z + Big{c, 0};
    }
}

std::vector<Big> referenceRoots(const std::vector<Real>& a) {
    const std::size_t n = a.size() - 1;
    std::vector<Big> z(n);
    const Real pi = boost::math::constants::pi<Real>();
    for (std::size_t k = 0; k < n; ++k) {
        const Real angle = 2 * pi * k / n + Real(0.4);
        z[k] = {Real(1.1) * cos(angle), Real(1.1) * sin(angle)};
    }
    // 80 digits and a condition number below 1e14 leave roots good to ~1e-65.
    const Real tolerance("1e-50");
    std::vector<bool> settled(n, false);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        Real largest = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (settled[k]) continue;
            Big p, dp;
            evaluate(a, z[k], p, dp);
            const Big w = p / dp;
            Big repulsion{0, 0};
            for (std::size_t j = 0; j < n; ++j)
                if (j != k) repulsion = repulsion + Big{1, 0} / (z[k] - z[j]);
            const Big step = w / (Big{1, 0} - w * repulsion);
            z[k] = z[k] - step;
            settled[k] = magnitude(step) < tolerance;
            largest = std::max(largest, magnitude(step));
        }
        if (largest < tolerance) return z;
    }
    ADD_FAILURE() << "reference iteration did not converge";
    return z;
}

TEST(PoleAccuracy, RelativeErrorAtMostOneInTenToTheTwelveUpToOrder25) {
    double worstOverall = 0;
    for (int N = 1; N <= 25; ++N) {
        const std::vector<Big> reference = referenceRoots(polesPolynomial(N));
        const std::vector<std::complex<double>> poles = optimum_l::legendreap(N).poles;
        ASSERT_EQ(poles.size(), static_cast<std::size_t>(N));
        double worst = 0;
        for (const auto& p : poles) {
            Real best = -1;
            for (const Big& r : reference) {
                const Real error = magnitude(Big{p.real(), p.imag()} - r) / magnitude(r);
                if (best < 0 || error < best) best = error;
            }
            worst = std::max(worst, best.convert_to<double>());
        }
        EXPECT_LE(worst, 1e-12) << "order " << N;
        worstOverall = std::max(worstOverall, worst);
    }
    std::cout << "largest relative pole error, orders 1 to 25: " << worstOverall << '\n';
}

}  // namespace
