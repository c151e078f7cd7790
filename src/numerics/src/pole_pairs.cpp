#include "pole_pairs.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <stdexcept>
#include <string>

namespace numerics {

double realPoleOf(const Zpk& prototype) {
  if (prototype.poles.size() % 2 == 0) return 0.0;
  return std::abs(prototype.poles.back().real());
}

namespace detail {

void requireOrder(int n) {
  if (n < 1) throw std::invalid_argument("filter order must be at least 1, not " + std::to_string(n));
}

void appendPair(std::vector<Complex>& list, Complex upper) {
  list.push_back(upper);
  list.push_back(std::conj(upper));
}

void sortByRisingQ(std::vector<Complex>& upper) {
  // Q = |p| / (2 |Re p|): rising Q is falling |Re p| / |p|. The keys are
  // computed once per pole (|p| costs a hypot), then the poles follow them.
  std::vector<std::pair<double, Complex>> keyed;
  keyed.reserve(upper.size());
  for (Complex p : upper) keyed.emplace_back(std::abs(p.real()) / std::abs(p), p);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = keyed[i].second;
}

double gainForDc(const Zpk& prototype, double dcGain) {
  // Poles and zeros are taken alternately so that the running product stays
  // near its final size instead of overflowing on the way.
  // Zeros on the imaginary axis take their magnitude without a hypot call
  // (the same value: hypot(0, y) is |y|).
  const auto magnitude = [](Complex r) { return r.real() == 0 ? std::abs(r.imag()) : std::abs(r); };
  double gain = dcGain;
  const auto& p = prototype.poles;
  const auto& z = prototype.zeros;
  for (std::size_t i = 0; i < std::max(p.size(), z.size()); ++i) {
    if (i < p.size()) gain *= magnitude(p[i]);
    if (i < z.size()) gain /= magnitude(z[i]);
  }
  return gain;
}

double dbToEpsilon(double db) { return std::sqrt(std::expm1(db * std::log(10.0) / 10.0)); }

}  // namespace detail
}  // namespace numerics
