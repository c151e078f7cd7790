#pragma once
// Real polynomials in multiple precision (constant term first) and their
// complex roots.
#include <complex>
#include <vector>

#include "mp_real.h"

namespace numerics::mp {

using Poly = std::vector<Real>;

// The real polynomial prod (s - r) over roots closed under conjugation.
Poly fromRoots(const std::vector<Cx>& roots);

// p * q.
Poly multiply(const Poly& p, const Poly& q);

// p(z) and p'(z) together (Horner).
struct ValueAndSlope {
  Cx value, slope;
};
ValueAndSlope evaluate(const Poly& p, const Cx& z);

// All roots of p (leading coefficient non-zero, roots simple) at the
// current working precision: the caller's estimates polished in multiple
// precision (one per root, from a closed form: conjugate pairs exact, real
// roots real; they reach crowded roots that long-double ones miss), else
// polished long-double estimates where they can be vouched for
// (root_estimates.h), else the Ehrlich-Aberth iteration at the full
// precision, which takes seconds at high degrees. Throws
// std::runtime_error when none settles.
std::vector<Cx> roots(const Poly& p, const std::vector<std::complex<double>>& estimates = {});

}  // namespace numerics::mp
