#include "spice_value.h"

#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace simulation {
namespace {

// Suffixes as the writers put them, longest first, with what the simulator reads.
const std::pair<std::string_view, std::string_view> kPrefixes[] = {
    {"Meg", "Meg"}, {"\u00B5", "u"}, {"u", "u"},     {"y", "e-24"}, {"z", "e-21"},
    {"a", "e-18"},  {"f", "f"},      {"p", "p"},     {"n", "n"},    {"m", "m"},
    {"k", "k"},     {"G", "G"},      {"T", "T"},     {"P", "e15"},  {"E", "e18"},
    {"Z", "e21"},   {"Y", "e24"},
};

bool isPlainNumber(std::string_view text) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    std::stod(std::string(text), &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size();
}

}  // namespace

std::string spiceValue(const std::string& written) {
  const std::string_view text(written);
  for (const auto& [suffix, spice] : kPrefixes) {
    if (text.size() <= suffix.size() || !text.ends_with(suffix)) continue;
    const auto number = text.substr(0, text.size() - suffix.size());
    // "1e-05" style numbers carry their own exponent; a prefix after one is not ours.
    if (isPlainNumber(number) && number.find('e') == std::string_view::npos)
      return std::string(number) + std::string(spice);
  }
  if (isPlainNumber(text)) return written;
  throw std::invalid_argument("not a component value: \"" + written + "\"");
}

}  // namespace simulation
