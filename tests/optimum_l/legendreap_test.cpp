// The optimum-L prototype: poles, gain, transfer function and order limit.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "optimum_l/optimum_l.h"

namespace {

using Complex = std::complex<double>;
using optimum_l::legendreap;

// Upper-half or real poles from the published tables (10 decimals); each
// complex entry stands for its conjugate pair.
struct PoleCase {
    int N;
    std::vector<Complex> poles;
};

const std::vector<PoleCase> kPoleTable = {
    {1, {{-1, 0}}},
    {2, {{-0.7071067812, 0.7071067812}}},
    {3, {{-0.345185619, 0.9008656355}, {-0.6203318171, 0}}},
    {4, {{-0.2316887227, 0.9455106639}, {-0.5497434238, 0.3585718162}}},
    {5, {{-0.1535867376, 0.9681464078}, {-0.3881398518, 0.5886323381}, {-0.4680898756, 0}}},
    {10,
     {{-0.0459009826, 0.9923831857},
      {-0.1325187825, 0.8852617693},
      {-0.2141729915, 0.6945377067},
      {-0.2774054135, 0.4396461638},
      {-0.317206458, 0.1454302513}}},
};

std::vector<Complex> withConjugates(const std::vector<Complex>& poles) {
    std::vector<Complex> all;
    for (const Complex& p : poles) {
        all.push_back(p);
        if (p.imag() != 0) all.push_back(std::conj(p));
    }
    return all;
}

// Each expected pole matched by its own computed pole (one-to-one).
void expectSamePoles(std::vector<Complex> computed, const std::vector<Complex>& expected, double tolerance) {
    ASSERT_EQ(computed.size(), expected.size());
    for (const Complex& e : expected) {
        auto nearest = computed.begin();
        for (auto it = computed.begin(); it != computed.end(); ++it)
            if (std::abs(*it - e) < std::abs(*nearest - e)) nearest = it;
        EXPECT_LE(std::abs(nearest->real() - e.real()), tolerance) << e;
        EXPECT_LE(std::abs(nearest->imag() - e.imag()), tolerance) << e;
        computed.erase(nearest);
    }
}

// The table's -0.317206458 (order 10) is 7.2e-11 from the true
// -0.31720645792844 (256-bit reference below), so one unit of the tenth
// decimal is allowed.
TEST(Legendreap, PolesMatchTheTableToTenDecimals) {
    for (const PoleCase& c : kPoleTable) {
        SCOPED_TRACE(c.N);
        const optimum_l::Prototype prototype = legendreap(c.N);
        EXPECT_TRUE(prototype.zeros.empty());
        expectSamePoles(prototype.poles, withConjugates(c.poles), 1e-10);
    }
}

// Exact conjugate pairs and an exactly real pole for odd orders: the pole
// selection downstream relies on the sign of the imaginary part.
TEST(Legendreap, PolesComeInExactConjugatePairs) {
    for (int N = 1; N <= 25; ++N) {
        const auto poles = legendreap(N).poles;
        int upper = 0, lower = 0, real = 0;
        for (const Complex& p : poles) {
            EXPECT_LT(p.real(), 0) << "order " << N;
            if (p.imag() > 0) ++upper;
            else if (p.imag() < 0) ++lower;
            else ++real;
            if (p.imag() != 0) {
                int partners = 0;
                for (const Complex& q : poles) partners += (q == std::conj(p));
                EXPECT_EQ(partners, 1) << "order " << N << " pole " << p;
            }
        }
        EXPECT_EQ(upper, N / 2) << "order " << N;
        EXPECT_EQ(lower, N / 2) << "order " << N;
        EXPECT_EQ(real, N % 2) << "order " << N;
    }
}

// gain = 1 / sqrt(leading coefficient of L_N): 3, 6, 20 and 5292.
TEST(Legendreap, GainIsOneOverRootOfLeadingCoefficient) {
    const std::vector<std::pair<int, double>> cases = {{3, 3}, {4, 6}, {5, 20}, {10, 5292}};
    for (const auto& [N, leading] : cases)
        EXPECT_NEAR(legendreap(N).gain, 1 / std::sqrt(leading), 1e-14 / std::sqrt(leading)) << "order " << N;
    EXPECT_NEAR(legendreap(3).gain, 0.577350, 1e-6);
    EXPECT_NEAR(legendreap(10).gain, 0.013746, 1e-6);
}

// Denominator of H(s): the product of (s - p), lowest power first.
std::vector<double> denominator(const std::vector<Complex>& poles) {
    std::vector<Complex> d{1.0};
    for (const Complex& p : poles) {
        std::vector<Complex> next(d.size() + 1, 0.0);
        for (std::size_t i = 0; i < d.size(); ++i) {
            next[i + 1] += d[i];
            next[i] -= p * d[i];
        }
        d = next;
    }
    std::vector<double> real;
    for (const Complex& c : d) real.push_back(c.real());
    return real;
}

TEST(Legendreap, TransferFunctionsOfOrdersThreeAndFive) {
    const std::vector<std::pair<int, std::vector<double>>> cases = {
        {3, {0.5774, 1.3590, 1.3107, 1.0}},
        {5, {0.2236, 0.8983, 1.6927, 2.2036, 1.5515, 1.0}},
    };
    for (const auto& [N, expected] : cases) {
        const optimum_l::Prototype prototype = legendreap(N);
        const std::vector<double> d = denominator(prototype.poles);
        ASSERT_EQ(d.size(), expected.size());
        for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], expected[i], 0.5e-4) << "order " << N << " s^" << i;
        EXPECT_NEAR(prototype.gain, expected.front(), 0.5e-4) << "order " << N;
        EXPECT_NEAR(prototype.gain, d.front(), 1e-14) << "order " << N;  // unit gain at DC
    }
}

// The poles of H(s)H(-s) for order 5 are the roots of
// D(s) = -20 s^10 - 40 s^8 - 28 s^6 - 8 s^4 - s^2 + 1; H keeps the left ones.
TEST(Legendreap, OrderFivePolesAreTheLeftRootsOfD) {
    const std::vector<mpz_class> D = {-20, 0, -40, 0, -28, 0, -8, 0, -1, 0, 1};
    const std::vector<Complex> roots = optimum_l::_roots(D);
    ASSERT_EQ(roots.size(), 10u);
    std::vector<Complex> left;
    for (const Complex& r : roots) {
        // each root also solves D exactly enough: |D(r)| relative to its terms
        Complex value = 0.0;
        double size = 0.0;
        for (const mpz_class& c : D) {
            value = value * r + c.get_d();
            size = size * std::abs(r) + std::abs(c.get_d());
        }
        EXPECT_LE(std::abs(value), 1e-14 * size) << r;
        if (r.real() < 0) left.push_back(r);
    }
    EXPECT_EQ(left, legendreap(5).poles);
}

TEST(Legendreap, OrderTwentyFiveIsAcceptedAndTwentySixRefused) {
    const optimum_l::Prototype prototype = legendreap(25);
    ASSERT_EQ(prototype.poles.size(), 25u);
    for (const Complex& p : prototype.poles) EXPECT_LT(p.real(), 0);
    try {
        legendreap(26);
        FAIL() << "order 26 was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Legendre filter cannot be accurately computed for order 26");
    }
}

TEST(Legendreap, HugeOrdersAreRefusedWithTheOrderMessage) {
    for (int N : {27, 1000, 2147483647}) {
        try {
            legendreap(N);
            FAIL() << "order " << N << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Legendre filter cannot be accurately computed for order " + std::to_string(N));
        }
    }
}

TEST(Legendreap, OrderZeroHasNoPolesAndUnitGain) {
    const optimum_l::Prototype prototype = legendreap(0);
    EXPECT_TRUE(prototype.poles.empty());
    EXPECT_EQ(prototype.gain, 1.0);
}

TEST(Roots, OrderLimitFollowsTheListLength) {
    std::vector<mpz_class> order25(51, 0), order26(53, 0);
    order25.front() = order25.back() = order26.front() = order26.back() = 1;  // s^2N + 1
    EXPECT_EQ(optimum_l::_roots(order25).size(), 50u);
    try {
        optimum_l::_roots(order26);
        FAIL() << "order 26 was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Legendre filter cannot be accurately computed for order 26");
    }
}

// Polynomials with known roots: mixed real and complex, zero roots, even ones.
TEST(Roots, FindsKnownRootsOfSmallPolynomials) {
    struct Case {
        std::vector<mpz_class> a;
        std::vector<Complex> roots;
    };
    const std::vector<Case> cases = {
        {{1, 3, 5, 1, -10}, {{1, 0}, {-2, 0}, {-1, 2}, {-1, -2}}},  // (x-1)(x+2)(x^2+2x+5)
        {{1, 0, -4, 0, 0, 0}, {0, 0, 0, 2, -2}},                    // x^3 (x^2 - 4)
        {{1, 0, 5, 0, 4}, {{0, 1}, {0, -1}, {0, 2}, {0, -2}}},      // (x^2+1)(x^2+4)
        {{0, 0, 2, -3}, {1.5}},                                     // leading zeros ignored
        {{7}, {}},
    };
    for (const Case& c : cases) expectSamePoles(optimum_l::_roots(c.a), c.roots, 1e-15);
}

// L_N(w) evaluated exactly at the rational w = num/den.
double exactL(const std::vector<mpz_class>& a, long num, long den) {
    mpq_class w(num, den), value = 0;
    w.canonicalize();
    for (const mpz_class& c : a) value = value * w + c;
    return value.get_d();
}

double squaredMagnitude(const optimum_l::Prototype& prototype, double w) {
    Complex h = prototype.gain;
    for (const Complex& p : prototype.poles) h /= Complex(0, w) - p;
    return std::norm(h);
}

// |H(jw)|^2 = 1 / (1 + L_N(w)): 1/2 at w = 1, and falling on a sweep.
TEST(Legendreap, MagnitudeIsTheOptimumLResponse) {
    for (int N = 1; N <= 25; ++N) {
        SCOPED_TRACE(N);
        const optimum_l::Prototype prototype = legendreap(N);
        const std::vector<mpz_class> L = optimum_l::optimum_poly(N);
        EXPECT_NEAR(squaredMagnitude(prototype, 1.0), 0.5, 1e-13);
        double previous = 1.0 + 1e-15;
        for (long k = 0; k <= 1600; ++k) {
            const double expected = 1 / (1 + exactL(L, k, 800));
            const double computed = squaredMagnitude(prototype, k / 800.0);
            EXPECT_NEAR(computed, expected, 1e-11 * expected) << "w = " << k / 800.0;
            EXPECT_LE(computed, previous * (1 + 4 * std::numeric_limits<double>::epsilon())) << "w = " << k / 800.0;
            previous = computed;
        }
    }
}

}  // namespace
