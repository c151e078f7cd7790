#include "ladder_prototype.h"

#include <stdexcept>

#include "optimum_l/optimum_l.h"
#include "prototypes.h"

namespace korvelin {
namespace {

// |H(jw)|^2 = 1 / (1 + L_n(w)): the optimum-L polynomial, an even
// polynomial in w given highest power first, as a polynomial in x = w^2.
numerics::RationalPoly legendreCharacteristic(int n) {
  if (n < 1 || n > numerics::kMaxLadderOrder)
    throw std::invalid_argument("ladder order out of range");
  const auto L = optimum_l::optimum_poly(n);
  numerics::RationalPoly K(n + 1);
  for (size_t i = 0; i < L.size(); ++i) {
    const size_t power = L.size() - 1 - i;
    if (power % 2 == 0) K[power / 2] = L[i];
  }
  return K;
}

}  // namespace

numerics::LadderPrototype ladderPrototype(const LadderResponse& r) {
  if (r.ftype == "but") return numerics::butterworthLadder(r.order);
  if (r.ftype == "ch1") return numerics::chebyshev1Ladder(r.order, r.rip);
  if (r.ftype == "bes") return numerics::besselLadder(r.order, prototypes::besselNorm(r.op));
  if (r.ftype == "leg") return numerics::ladderFromCharacteristic(legendreCharacteristic(r.order));
  if (r.ftype == "ch2") return numerics::chebyshev2Ladder(r.order, r.att);
  if (r.ftype == "ell") return numerics::ellipticLadder(r.order, r.rip, r.att);
  throw std::invalid_argument("no ladder for the filter type " + r.ftype);
}

}  // namespace korvelin
