// legendreap: the optimum-L low-pass prototype from the poles of H(s) H(-s).
#include <cmath>

#include "optimum_l/optimum_l.h"
#include "order_limit.h"

namespace optimum_l {

namespace {

// 1 + L_N(w) with w^2 = -s^2: the coefficients of w^2, w^6, w^10, ...
// (every fourth entry counted back from the third-last) change sign.
std::vector<mpz_class> polesPolynomial(int N) {
    std::vector<mpz_class> d = optimum_poly(N);
    d.back() = 1;
    for (std::size_t back = 2; back < d.size(); back += 4) d[d.size() - 1 - back] = -d[d.size() - 1 - back];
    return d;
}

}  // namespace

// An order above the limit is refused before the exact polynomial is built:
// _roots would refuse it anyway, and a huge order would take unbounded time.
Prototype legendreap(int N) {
    detail::refuseInaccurateOrder(N);
    Prototype prototype{{}, {}, 1.0};
    for (const std::complex<double>& root : _roots(polesPolynomial(N)))
        if (root.real() < 0) prototype.poles.push_back(root);
    for (const std::complex<double>& pole : prototype.poles) prototype.gain *= std::abs(pole);
    return prototype;
}

}  // namespace optimum_l
