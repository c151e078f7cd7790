#include "resonance.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "numerics/format.h"

namespace korvelin {
namespace {

struct Prefix {
  std::string_view letters;
  int exponent;
};

// The prefixes engineering text carries; "u" is how LTspice files write micro.
constexpr Prefix kPrefixes[] = {
    {"Y", 24},  {"Z", 21},  {"E", 18},       {"P", 15},  {"T", 12},   {"G", 9},
    {"Meg", 6}, {"k", 3},   {"m", -3},       {"u", -6},  {"\u00B5", -6}, {"n", -9},
    {"p", -12}, {"f", -15}, {"a", -18},      {"z", -21}, {"y", -24},
};

std::optional<double> engineeringNumber(std::string_view text) {
  for (const auto& prefix : kPrefixes) {
    if (text.size() <= prefix.letters.size() || !text.ends_with(prefix.letters)) continue;
    const auto mantissa = numerics::readDecimal(text.substr(0, text.size() - prefix.letters.size()));
    if (!mantissa) return std::nullopt;
    return *mantissa * std::pow(10.0, prefix.exponent);
  }
  return numerics::readDecimal(text);
}

// Hertz with the prefix of its thousands and four decimal places.
std::string frequencyText(double hz) {
  const int group = static_cast<int>(std::floor(std::log10(hz) / 3.0)) * 3;
  for (const auto& prefix : kPrefixes)
    if (prefix.exponent == group && prefix.letters != "u")
      return numerics::ShortestDecimal(numerics::roundToPlaces(hz / std::pow(10.0, group), 4)) +
             std::string(prefix.letters);
  if (group == 0) return numerics::ShortestDecimal(numerics::roundToPlaces(hz, 4));
  return numerics::ShortestDecimal(hz);
}

}  // namespace

std::optional<double> cellNumber(const std::optional<EngValue>& cell) {
  if (!cell) return std::nullopt;
  if (const auto* number = std::get_if<double>(&*cell)) return *number;
  return engineeringNumber(std::get<std::string>(*cell));
}

std::string resonanceText(const std::optional<EngValue>& capacitance,
                          const std::optional<EngValue>& inductance) {
  const auto c = cellNumber(capacitance), l = cellNumber(inductance);
  if (!c || !l || !(*c > 0) || !(*l > 0)) return "None";
  const double hz = 1.0 / (2 * std::numbers::pi * std::sqrt(*l * *c));
  if (!std::isfinite(hz)) return "None";
  return frequencyText(hz);
}

}  // namespace korvelin
