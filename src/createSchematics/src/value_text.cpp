#include "value_text.h"

#include <string_view>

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

}  // namespace korvelin
