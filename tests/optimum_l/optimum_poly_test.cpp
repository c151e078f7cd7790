// The optimum-L polynomial L_N(w): exact whole coefficients, even powers only.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "optimum_l/optimum_l.h"

namespace {

using optimum_l::optimum_poly;

// Coefficients of w^0, w^2, w^4, ..., w^(2N) of L_N, from the published
// optimum-L tables.
const std::vector<std::vector<long>> kEvenCoefficients = {
    {0, 1},
    {0, 0, 1},
    {0, 1, -3, 3},
    {0, 0, 3, -8, 6},
    {0, 1, -8, 28, -40, 20},
    {0, 0, 6, -40, 105, -120, 50},
    {0, 1, -15, 105, -355, 615, -525, 175},
    {0, 0, 10, -120, 615, -1624, 2310, -1680, 490},
    {0, 1, -24, 276, -1624, 5376, -10416, 11704, -7056, 1764},
    {0, 0, 15, -280, 2310, -10416, 27860, -45360, 44100, -23520, 5292},
};

// L_25, computed independently with exact fractions in another language;
// the largest magnitude is the 1.83e15 the tables quote for order 25.
const std::vector<long> kOrder25EvenCoefficients = {
    0, 1, -168, 14028, -643720, 18355260, -352827552, 4833841936, -49110263136, 380917193580,
    -2305108368640, 11061694488768, -42605391321024, 132854228564344, -337306826650080,
    699364837277040, -1184504663010592, 1634599295608356, -1827220441739616, 1638200256375760,
    -1159950303869280, 633569308110816, -257348915188288, 73154696891808, -12980697643200,
    1081724803600};

// The full list, highest power first, with the zero odd powers between.
std::vector<mpz_class> fullList(const std::vector<long>& even) {
    std::vector<mpz_class> full;
    for (auto c = even.rbegin(); c != even.rend(); ++c) {
        if (!full.empty()) full.push_back(0);
        full.push_back(*c);
    }
    return full;
}

TEST(OptimumPoly, MatchesTheCoefficientTableForOrdersOneToTen) {
    for (std::size_t i = 0; i < kEvenCoefficients.size(); ++i) {
        const int N = static_cast<int>(i) + 1;
        EXPECT_EQ(optimum_poly(N), fullList(kEvenCoefficients[i])) << "order " << N;
    }
}

TEST(OptimumPoly, OrderFiveFullList) {
    const std::vector<mpz_class> expected = {20, 0, -40, 0, 28, 0, -8, 0, 1, 0, 0};
    EXPECT_EQ(optimum_poly(5), expected);
}

TEST(OptimumPoly, OrderTwentyFiveMatchesIndependentReference) {
    EXPECT_EQ(optimum_poly(25), fullList(kOrder25EvenCoefficients));
}

TEST(OptimumPoly, OrderZeroIsTheSingleCoefficientZero) {
    EXPECT_EQ(optimum_poly(0), std::vector<mpz_class>{0});
}

TEST(OptimumPoly, NegativeOrderIsRefused) {
    EXPECT_THROW(optimum_poly(-1), std::invalid_argument);
}

// L_N(1) = 1, even powers only, no constant term, degree exactly 2N; also
// far beyond 64-bit coefficients (order 40 exceeds 1e24).
TEST(OptimumPoly, StructureHoldsForEveryOrderUpToForty) {
    for (int N = 1; N <= 40; ++N) {
        const std::vector<mpz_class> a = optimum_poly(N);
        ASSERT_EQ(a.size(), static_cast<std::size_t>(2 * N + 1)) << "order " << N;
        EXPECT_NE(a.front(), 0) << "order " << N;
        EXPECT_EQ(a.back(), 0) << "order " << N;
        EXPECT_EQ(std::accumulate(a.begin(), a.end(), mpz_class(0)), 1) << "order " << N;
        for (std::size_t i = 1; i < a.size(); i += 2) EXPECT_EQ(a[i], 0) << "order " << N << " entry " << i;
    }
}

}  // namespace
