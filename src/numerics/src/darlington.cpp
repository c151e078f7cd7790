#include "darlington.h"

#include <stdexcept>
#include <string>

namespace numerics::detail {

// The continued fraction of a Bessel ladder of order 100 loses about 330
// digits (optimum-L about 100); 8 per order leave half the digits with
// room to spare.
unsigned ladderDigits(int n) { return 60 + 8 * static_cast<unsigned>(n); }

void requireLadderOrder(int n) {
  if (n < 1 || n > kMaxLadderOrder)
    throw std::invalid_argument("ladder order " + std::to_string(n) + " out of range");
}

mp::Poly leftHalfPlaneFactor(const mp::Poly& p, const std::vector<std::complex<double>>& estimates) {
  std::vector<mp::Cx> s;
  for (const mp::Cx& x : mp::roots(p, estimates)) {
    const mp::Cx r = mp::sqrt(mp::Cx{-x.re, -x.im});
    s.push_back({-r.re, -r.im});
  }
  return mp::fromRoots(s);
}

using mp::Poly;
using mp::Real;

Tracked track(Poly c) {
  Poly size;
  for (const Real& x : c) size.push_back(abs(x));
  return {std::move(c), std::move(size)};
}

// a - g s b. Its top term vanishes by the choice of g and, for a ladder, so
// does the next one: the result keeps degree deg(b) - 1 (the constant when b
// is a constant). The dropped term must be rounding only, measured against
// the sizes that went into it.
Tracked removeElement(const Tracked& a, const Tracked& b, const Real& g, unsigned keptDigits) {
  const size_t m = b.c.size() - 1;
  const size_t keep = std::max<size_t>(m, 1);
  Tracked next{Poly(a.c.begin(), a.c.begin() + static_cast<long>(keep)),
               Poly(a.size.begin(), a.size.begin() + static_cast<long>(keep))};
  for (size_t j = 1; j < keep; ++j) {
    next.c[j] -= g * b.c[j - 1];
    next.size[j] += g * b.size[j - 1];
  }
  if (m >= 1) {
    const Real dropped = a.c[m] - g * b.c[m - 1];
    const Real scale = a.size[m] + g * b.size[m - 1];
    if (abs(dropped) > scale * mp::tolerance(keptDigits))
      throw DigitsLost("the reflection does not expand into a ladder");
  }
  return next;
}

void continuedFraction(Tracked a, Tracked b, LadderPrototype& ladder, unsigned keptDigits) {
  if (keptDigits == 0) keptDigits = Real::default_precision() / 2;
  const size_t n = a.c.size() - 1;
  for (size_t k = 0; k < n; ++k) {
    if (b.c.back() == 0) throw std::runtime_error("the continued fraction breaks off");
    const Real g = a.c.back() / b.c.back();
    if (!(g > 0)) throw std::runtime_error("a ladder element is not positive");
    ladder.g.push_back(g.convert_to<double>());
    Tracked next = removeElement(a, b, g, keptDigits);
    a = std::move(b);
    b = std::move(next);
  }
  // What remains is a0 / b0: an admittance after a shunt capacitor (the
  // ladder's last position odd), an impedance after a series inductor.
  const Real remainder = b.c.front() / a.c.front();
  if (!(remainder > 0)) throw std::runtime_error("the ladder's load is not positive");
  ladder.load = (ladder.g.size() % 2 == 1 ? 1 / remainder : remainder).convert_to<double>();
}

LadderPrototype cauerLadder(const Poly& D, const Poly& N) {
  if (D.size() != N.size() || D.size() < 2) throw std::invalid_argument("D and N differ in degree");
  const size_t n = D.size() - 1;
  Poly sum(n + 1), difference(n);
  for (size_t k = 0; k <= n; ++k) sum[k] = D[k] + N[k];
  for (size_t k = 0; k < n; ++k) difference[k] = D[k] - N[k];
  LadderPrototype ladder;
  continuedFraction(track(std::move(sum)), track(std::move(difference)), ladder, kKeptDigits);
  return ladder;
}

}  // namespace numerics::detail
