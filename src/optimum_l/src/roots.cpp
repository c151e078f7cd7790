// _roots: the roots of the polynomial whose coefficient list stands for an
// optimum-L order, with the order limit of double-precision root finding.
// The limit is tested once the roots are found.
#include "optimum_l/optimum_l.h"
#include "order_limit.h"
#include "polynomial_roots.h"

namespace optimum_l {

std::vector<std::complex<double>> _roots(const std::vector<mpz_class>& a) {
    const long N = (static_cast<long>(a.size()) - 1) / 2;
    std::vector<std::complex<double>> roots = detail::polynomialRoots(a);
    detail::refuseInaccurateOrder(N);
    return roots;
}

}  // namespace optimum_l
