#include "value_text.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "createSchematics/createSchematics.h"
#include "numerics/format.h"

namespace korvelin {
namespace {

struct FarPrefix {
  std::string_view letter;
  const char* exponent;
};

// SPICE reads the prefixes from femto to tera; these lie beyond them.
constexpr FarPrefix kFarPrefixes[] = {
    {"a", "e-18"}, {"z", "e-21"}, {"y", "e-24"},
    {"P", "e15"},  {"E", "e18"},  {"Z", "e21"}, {"Y", "e24"},
};

}  // namespace

std::string schematicValueText(const std::optional<EngValue>& cell) {
  std::string text = cellText(cell);
  for (const auto& prefix : kFarPrefixes) {
    if (text.size() <= prefix.letter.size() || !text.ends_with(prefix.letter)) continue;
    const std::string_view mantissa(text.data(), text.size() - prefix.letter.size());
    if (!numerics::readDecimal(mantissa)) break;  // not a prefixed number: leave it
    return std::string(mantissa) + prefix.exponent;
  }
  return text;
}

std::string networkValueText(double value) {
  static constexpr std::pair<double, const char*> kPrefixes[] = {
      {1e9, "G"}, {1e6, "Meg"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"},
      {1e-12, "p"}, {1e-15, "f"}};
  for (const auto& [scale, prefix] : kPrefixes) {
    if (value < scale * 0.9995) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.3g%s", value / scale, prefix);
    return text;
  }
  return numerics::scientific(value, 3);
}

}  // namespace korvelin
