// L_N(w), the optimum-L polynomial: the integral, from -1 to 2w^2 - 1, of the
// square of a Legendre series chosen so that the magnitude is monotonic and
// falls as steeply as possible at w = 1. Exact rationals throughout.
#include <stdexcept>

#include "numerics/rational_poly.h"
#include "optimum_l/optimum_l.h"

namespace optimum_l {
namespace {

using numerics::RationalPoly;

// k, the highest index of the Legendre series.
long highestIndex(int N) { return N % 2 == 1 ? (N - 1) / 2 : (N - 2) / 2; }

// Coefficients a_0 ... a_k of the Legendre series v(x): 2i + 1, for even N
// only at the indices of the parity of k.
std::vector<mpq_class> seriesCoefficients(int N) {
    const long k = highestIndex(N);
    std::vector<mpq_class> a(k + 1);
    for (long i = 0; i <= k; ++i)
        if (N % 2 == 1 || i % 2 == k % 2) a[i] = 2 * i + 1;
    return a;
}

// v(x)^2 / (2 (k+1)^2) for odd N, (1 + x) v(x)^2 / ((k+1)(k+2)) for even N.
RationalPoly integrand(int N, const RationalPoly& v) {
    const long k = highestIndex(N);
    const RationalPoly square = numerics::multiply(v, v);
    if (N % 2 == 1) return numerics::scaled(square, mpq_class(1) / (2 * (k + 1) * (k + 1)));
    return numerics::scaled(numerics::multiply({1, 1}, square), mpq_class(1) / ((k + 1) * (k + 2)));
}

// L as a polynomial in t = w^2 spread over the powers of w, highest first,
// padded to 2N + 1 entries; every entry is whole.
std::vector<mpz_class> wholeCoefficients(const RationalPoly& inSquare, int N) {
    std::vector<mpz_class> out(2 * N + 1);
    for (std::size_t i = 0; i < inSquare.size(); ++i) {
        if (inSquare[i] == 0) continue;
        if (2 * i >= out.size() || inSquare[i].get_den() != 1)
            throw std::logic_error("optimum-L polynomial is not a whole polynomial of degree 2N");
        out[out.size() - 1 - 2 * i] = inSquare[i].get_num();
    }
    return out;
}

}  // namespace

std::vector<mpz_class> optimum_poly(int N) {
    if (N < 0) throw std::invalid_argument("optimum-L order must not be negative");
    if (N == 0) return {0};
    const RationalPoly v = numerics::fromLegendreSeries(seriesCoefficients(N));
    const RationalPoly primitive = numerics::antiderivative(integrand(N, v));
    const RationalPoly upper = numerics::compose(primitive, {-1, 2});  // x = 2t - 1, t = w^2
    const RationalPoly L = numerics::add(upper, {-numerics::evaluate(primitive, -1)});
    return wholeCoefficients(L, N);
}

}  // namespace optimum_l
