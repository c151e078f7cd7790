#include <cmath>
#include <stdexcept>

#include "Backend/poles.h"
#include "pole_guard.h"

namespace korvelin {

PoleSet select_stable_poles(const std::vector<std::complex<double>>& poles) {
  auto kept = detail::guarded("failed in select_stable_poles", [&] {
    PoleSet out;
    for (auto p : poles) {
      if (p.imag() > 0.0) out.push_back(p);
    }
    return out;
  });
  return kept ? std::move(*kept) : PoleSet{};
}

std::optional<Sections> getQs(const std::optional<PoleSet>& s) {
  return detail::guarded("failed in getQs", [&] {
    if (!s) throw std::invalid_argument("no pole set to work on");
    Sections out;
    for (auto p : *s) {
      const double scale = std::abs(p);
      out.scales.push_back(scale);
      out.Qs.push_back(std::abs(scale / (2.0 * p.real())));
    }
    return out;
  });
}

}  // namespace korvelin
