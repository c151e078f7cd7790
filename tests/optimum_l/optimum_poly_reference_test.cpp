// L_N against a second, independent construction in exact rationals: the
// Legendre series by the three-term recurrence, its square, the
// antiderivative and the composition with 2w^2 - 1, with no closed forms.
// Orders up to 70 reach far past 128-bit coefficients (about 1e48), so both
// the machine-integer and the unbounded-integer routes are covered.
#include <gtest/gtest.h>

#include <vector>

#include "numerics/rational_poly.h"
#include "optimum_l/optimum_l.h"

namespace {

using numerics::RationalPoly;

RationalPoly legendreSeries(int N) {
    const long k = N % 2 == 1 ? (N - 1) / 2 : (N - 2) / 2;
    std::vector<mpq_class> a(k + 1);
    for (long i = 0; i <= k; ++i)
        if (N % 2 == 1 || i % 2 == k % 2) a[i] = 2 * i + 1;
    return numerics::fromLegendreSeries(a);
}

// Highest power of w first, 2N + 1 entries, as optimum_poly lists them.
std::vector<mpq_class> rationalReference(int N) {
    const long k = N % 2 == 1 ? (N - 1) / 2 : (N - 2) / 2;
    const RationalPoly v = legendreSeries(N);
    RationalPoly integrand = numerics::multiply(v, v);
    if (N % 2 == 1) integrand = numerics::scaled(integrand, mpq_class(1, 2 * (k + 1) * (k + 1)));
    else integrand = numerics::scaled(numerics::multiply({1, 1}, integrand), mpq_class(1, (k + 1) * (k + 2)));
    const RationalPoly primitive = numerics::antiderivative(integrand);
    const RationalPoly inSquare = numerics::add(numerics::compose(primitive, {-1, 2}),
                                                {-numerics::evaluate(primitive, -1)});
    std::vector<mpq_class> out(2 * N + 1);
    for (std::size_t i = 0; i < inSquare.size(); ++i) out.at(out.size() - 1 - 2 * i) = inSquare[i];
    return out;
}

TEST(OptimumPolyReference, EveryOrderUpToSeventyMatchesTheRationalConstruction) {
    for (int N = 1; N <= 70; ++N) {
        const std::vector<mpz_class> L = optimum_l::optimum_poly(N);
        const std::vector<mpq_class> reference = rationalReference(N);
        ASSERT_EQ(L.size(), reference.size()) << "order " << N;
        for (std::size_t i = 0; i < L.size(); ++i)
            ASSERT_EQ(mpq_class(L[i]), reference[i]) << "order " << N << " entry " << i;
    }
}

}  // namespace
