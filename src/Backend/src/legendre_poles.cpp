#include <cmath>
#include <cstdlib>

#include "Backend/poles.h"
#include "optimum_l/optimum_l.h"
#include "pole_guard.h"

namespace korvelin {

std::optional<PoleResult> legendre_poles(int n) {
  return detail::guarded("failed in legendre_poles", [&] {
    const auto prototype = optimum_l::legendreap(n);
    PoleResult out;
    for (auto p : prototype.poles) {
      if (p.imag() > 0.0) out.poles.emplace_back(std::abs(p.real()), p.imag());
    }
    // The real pole of an odd order: the one closest to the real axis.
    if (n % 2 == 1 && !prototype.poles.empty()) {
      auto real = prototype.poles.front();
      for (auto p : prototype.poles) {
        if (std::abs(p.imag()) < std::abs(real.imag())) real = p;
      }
      out.realPole = std::abs(real.real());
    }
    return out;
  });
}

}  // namespace korvelin
