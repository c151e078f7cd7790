// L_N(w), the optimum-L polynomial: the integral, from -1 to 2w^2 - 1, of the
// square of a Legendre series chosen so that the magnitude is monotonic and
// falls as steeply as possible at w = 1.
//
// Exact integers throughout. With x = 2u - 1 the Legendre polynomials become
// the shifted ones, whose coefficients are whole,
//   P_n(2u - 1) = sum_j (-1)^(n+j) C(n, j) C(n+j, j) u^j,
// and the integral from x = -1 to x = 2t - 1 (t = w^2) one from u = 0 to t:
//   odd N:  L = int_0^t w(u)^2 du / (k+1)^2,
//   even N: L = 4 int_0^t u w(u)^2 du / ((k+1)(k+2)),
// with w(u) = v(2u - 1) = sum a_i P_i(2u - 1) whole. Each coefficient of L is
// one coefficient of w^2 divided by a whole number, and the division is exact.
// The work runs in checked 128-bit integers and starts again with GMP
// integers when a value outgrows them (orders far above any filter's).
#include <stdexcept>

#include "narrow_integer.h"
#include "optimum_l/optimum_l.h"

namespace optimum_l {
namespace {

using detail::Narrow;

// k, the highest index of the Legendre series.
long highestIndex(int N) { return N % 2 == 1 ? (N - 1) / 2 : (N - 2) / 2; }

// Adds factor * P_n(2u - 1) to w (constant term first), one coefficient
// from the previous: c_(j+1) = -c_j (n - j)(n + j + 1) / (j + 1)^2, exactly.
template <class Int>
void addShiftedLegendre(std::vector<Int>& w, long n, long factor) {
    Int c = n % 2 == 0 ? factor : -factor;
    for (long j = 0; j <= n; ++j) {
        w[j] += c;
        c = -(c * Int(n - j) * Int(n + j + 1)) / (Int(j + 1) * Int(j + 1));
    }
}

// w(u) = v(2u - 1): the series coefficients a_i = 2i + 1, for even N only at
// the indices of the parity of k.
template <class Int>
std::vector<Int> shiftedSeries(int N) {
    const long k = highestIndex(N);
    std::vector<Int> w(k + 1);
    for (long i = 0; i <= k; ++i)
        if (N % 2 == 1 || i % 2 == k % 2) addShiftedLegendre(w, i, 2 * i + 1);
    return w;
}

template <class Int>
std::vector<Int> square(const std::vector<Int>& w) {
    std::vector<Int> s(2 * w.size() - 1);
    for (std::size_t i = 0; i < w.size(); ++i) {
        s[2 * i] += w[i] * w[i];
        for (std::size_t j = i + 1; j < w.size(); ++j) s[i + j] += Int(2) * w[i] * w[j];
    }
    return s;
}

template <class Int>
Int exactQuotient(const Int& numerator, const Int& denominator) {
    if (!(numerator % denominator == Int(0)))
        throw std::logic_error("optimum-L polynomial is not a whole polynomial");
    return numerator / denominator;
}

// The integral of the integrand from 0 to t, spread over the powers of w
// (t = w^2), highest first, 2N + 1 entries.
template <class Int>
std::vector<mpz_class> integrated(const std::vector<Int>& wSquared, int N) {
    const long k = highestIndex(N);
    const bool odd = N % 2 == 1;
    const long shift = odd ? 1 : 2;  // the integrand carries an extra u for even N
    const Int factor = odd ? Int(1) : Int(4);
    const Int common = odd ? Int(k + 1) * Int(k + 1) : Int(k + 1) * Int(k + 2);
    std::vector<mpz_class> out(2 * N + 1);
    for (std::size_t j = 0; j < wSquared.size(); ++j) {
        const long power = static_cast<long>(j) + shift;
        const Int c = exactQuotient(Int(factor * wSquared[j]), Int(Int(power) * common));
        out[out.size() - 1 - 2 * power] = detail::toMpz(c);
    }
    return out;
}

template <class Int>
std::vector<mpz_class> construct(int N) {
    return integrated(square(shiftedSeries<Int>(N)), N);
}

}  // namespace

std::vector<mpz_class> optimum_poly(int N) {
    if (N < 0) throw std::invalid_argument("optimum-L order must not be negative");
    if (N == 0) return {0};
    try {
        return construct<Narrow>(N);
    } catch (const detail::NarrowOverflow&) {
        return construct<mpz_class>(N);
    }
}

}  // namespace optimum_l
