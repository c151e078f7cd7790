#include "pole_pairs.h"

#include <algorithm>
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
  // Q = |p| / (2 |Re p|): rising Q is falling |Re p| / |p|.
  std::stable_sort(upper.begin(), upper.end(), [](Complex a, Complex b) {
    return std::abs(a.real()) / std::abs(a) > std::abs(b.real()) / std::abs(b);
  });
}

double gainForDc(const Zpk& prototype, double dcGain) {
  // Poles and zeros are taken alternately so that the running product stays
  // near its final size instead of overflowing on the way.
  double gain = dcGain;
  const auto& p = prototype.poles;
  const auto& z = prototype.zeros;
  for (std::size_t i = 0; i < std::max(p.size(), z.size()); ++i) {
    if (i < p.size()) gain *= std::abs(p[i]);
    if (i < z.size()) gain /= std::abs(z[i]);
  }
  return gain;
}

double dbToEpsilon(double db) { return std::sqrt(std::expm1(db * std::log(10.0) / 10.0)); }

}  // namespace detail
}  // namespace numerics
