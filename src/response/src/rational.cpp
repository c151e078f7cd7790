#include "rational.h"

namespace korvelin::response {

Scaled PoleZeroTerm::at(Complex s) const {
  Scaled value;
  value.scaleBy(logGain);
  const std::size_t common = std::min(zeros.size(), poles.size());
  // Zeros and poles in pairs keep the running product near unity.
  for (std::size_t i = 0; i < common; ++i) value.multiply((s - zeros[i]) / (s - poles[i]));
  for (std::size_t i = common; i < zeros.size(); ++i) value.multiply(s - zeros[i]);
  for (std::size_t i = common; i < poles.size(); ++i) value.multiply(1.0 / (s - poles[i]));
  return value;
}

Complex PoleZeroTerm::logDerivative(Complex s) const {
  Complex sum{};
  // A zero on the frequency axis turns the phase by half a turn where it is
  // met and adds nothing to the delay on either side: met exactly, it is left
  // out rather than divided by.
  for (const auto& z : zeros)
    if (s != z) sum += 1.0 / (s - z);
  for (const auto& p : poles) sum -= 1.0 / (s - p);
  return sum;
}

void PoleZeroTerm::normaliseAt(Complex s, double target) {
  logGain = 0.0;
  const Scaled value = at(s);
  logGain = std::log(target) - std::log(std::abs(value.mantissa)) - value.logScale;
}

Scaled valueOf(const IdealFunction& ideal, Complex s) {
  Scaled sum;
  sum.mantissa = 0.0;
  sum.logScale = -1e300;
  for (const auto& term : ideal) sum = sum + term.at(s);
  return sum;
}

PointValue pointOf(const IdealFunction& ideal, double omega) {
  const Complex s{0.0, omega};
  if (ideal.size() == 1) return {ideal.front().at(s), -ideal.front().logDerivative(s).real()};
  // A sum: H'/H with every term's value and derivative in one common scale.
  std::vector<Scaled> values;
  values.reserve(ideal.size());
  Scaled total;
  total.mantissa = 0.0;
  total.logScale = -1e300;
  for (const auto& term : ideal) {
    values.push_back(term.at(s));
    total = total + values.back();
  }
  Complex derivative{};
  for (std::size_t i = 0; i < ideal.size(); ++i)
    derivative += values[i].mantissa * std::exp(values[i].logScale - total.logScale) *
                  ideal[i].logDerivative(s);
  return {total, -(derivative / total.mantissa).real()};
}

}  // namespace korvelin::response
