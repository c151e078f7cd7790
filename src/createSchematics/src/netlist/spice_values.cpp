#include "createSchematics/detail/spice_deck.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace korvelin::netlist {
namespace {

constexpr std::string_view kMicroSign = "\u00B5";

// The prefixes the table's notation writes that simulators do not read.
constexpr std::array<std::pair<char, int>, 7> kUnreadPrefixes{
    {{'a', -18}, {'z', -21}, {'y', -24}, {'P', 15}, {'E', 18}, {'Z', 21}, {'Y', 24}}};

bool isNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string spiceValue(std::string text) {
  for (auto at = text.find(kMicroSign); at != std::string::npos; at = text.find(kMicroSign, at))
    text.replace(at, kMicroSign.size(), "u");
  if (text.size() < 2) return text;
  const std::string_view mantissa(text.data(), text.size() - 1);
  for (const auto& [letter, exponent] : kUnreadPrefixes)
    if (text.back() == letter && isNumber(mantissa))
      return std::string(mantissa) + "e" + std::to_string(exponent);
  return text;
}

}  // namespace korvelin::netlist
