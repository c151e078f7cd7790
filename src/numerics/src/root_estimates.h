#pragma once
// The fast way to the roots of a real polynomial in multiple precision:
// estimates in long double, polished one by one in multiple precision.
#include <complex>
#include <optional>
#include <vector>

#include "mp_poly.h"

namespace numerics::mp {

// All roots of p (p(0) != 0, roots simple) at the working precision, or
// nothing when this way cannot vouch for them: the long-double estimates do
// not settle, or a root's polishing does not converge or takes it further
// from its estimate than a quarter of the distance to the next estimate
// (two estimates polished onto one root). The caller then finds the roots
// the slow way.
//
// p is first scaled (x = h u, h a power of 2 near the largest root) and
// rewritten in Chebyshev polynomials of u: a polynomial of high degree
// whose monomial coefficients cancel heavily near its roots (the optimum-L
// characteristic loses some 60 digits that way at order 100) is
// well-conditioned there in that basis, so that long-double Ehrlich-Aberth
// estimates come out correct to nearly every bit; Newton's method in the
// same basis then doubles their digits per step, the precision rising with
// them, so that only the last step or two run at the full precision.
std::optional<std::vector<Cx>> polishedRoots(const Poly& p);

// All roots of p polished the same way from estimates the caller has from
// elsewhere (one per root, roots of a real polynomial: conjugate pairs both
// there, real roots with no imaginary component), good to `digits`; nothing
// when one does not converge or ends nearer another estimate than its own
// (two estimates polished onto one root).
std::optional<std::vector<Cx>> polishedFrom(const Poly& p, const std::vector<std::complex<double>>& estimates,
                                            double digits);

}  // namespace numerics::mp
