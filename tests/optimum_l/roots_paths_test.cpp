// _roots on polynomials with known roots: the symmetric estimates assume the
// fewest real roots the degree allows, so polynomials with more real roots
// must still come out right (by the companion matrix), real roots exactly
// real and complex ones in exact conjugate pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "optimum_l/optimum_l.h"

namespace {

using Complex = std::complex<double>;

struct Case {
    const char* name;
    std::vector<mpz_class> a;  // highest power first
    std::vector<Complex> roots;
};

std::vector<Case> cases() {
    const double c = std::cbrt(2.0);
    const Complex turn = std::polar(1.0, 2 * std::numbers::pi / 3);
    return {
        {"x^3 - 2", {1, 0, 0, -2}, {c, c * turn, c * std::conj(turn)}},
        {"five real roots", {1, -15, 85, -225, 274, -120}, {1, 2, 3, 4, 5}},
        {"(x^2+1)(x^2-9)(2x-1): three real roots, odd degree",
         {2, -1, -16, 8, -18, 9},
         {{0, 1}, {0, -1}, 3, -3, 0.5}},
        {"(x^2 - 2000x + 1000001)(x - 7): a pair far from the rest",
         {1, -2007, 1014001, -7000007},
         {{1000, 1}, {1000, -1}, 7}},
        {"x^6 - 1: even, real and complex u", {1, 0, 0, 0, 0, 0, -1},
         {1, -1, turn / -1.0, std::conj(turn) / -1.0, turn, std::conj(turn)}},
    };
}

TEST(Roots, KnownRootsWithExactSymmetry) {
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        std::vector<Complex> computed = optimum_l::_roots(k.a);
        ASSERT_EQ(computed.size(), k.roots.size());
        for (const Complex& r : computed) {
            if (r.imag() == 0) continue;
            int partners = 0;
            for (const Complex& s : computed) partners += (s == std::conj(r));
            EXPECT_EQ(partners, 1) << r;
        }
        for (const Complex& expected : k.roots) {
            auto nearest = computed.begin();
            for (auto it = computed.begin(); it != computed.end(); ++it)
                if (std::abs(*it - expected) < std::abs(*nearest - expected)) nearest = it;
            EXPECT_LE(std::abs(*nearest - expected), 1e-14 * std::abs(expected)) << expected;
            if (expected.imag() == 0) {
                EXPECT_EQ(nearest->imag(), 0.0) << expected;
            }
            computed.erase(nearest);
        }
    }
}

}  // namespace
