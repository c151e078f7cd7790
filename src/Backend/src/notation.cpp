#include "Backend/notation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "korvelin/log.h"
#include "numerics/format.h"

namespace korvelin {
namespace {

struct ReadPrefix {
  std::string_view letters;
  double factor;
};

// The order is behaviour: "Meg" is tried before "M", "da" before "d", and
// the first prefix found inside a text is the one that stands for its point.
constexpr ReadPrefix kReadPrefixes[] = {
    {"Y", 1e24},  {"Z", 1e21},  {"E", 1e18}, {"P", 1e15},     {"T", 1e12},  {"G", 1e9},
    {"Meg", 1e6}, {"M", 1e6},   {"k", 1e3},  {"h", 100},      {"da", 10},   {"d", 0.1},
    {"c", 0.01},  {"m", 0.001}, {"u", 1e-6}, {"\u00B5", 1e-6}, {"n", 1e-9}, {"p", 1e-12},
    {"f", 1e-15}, {"a", 1e-18}, {"y", 1e-24}, {"z", 1e-21},
};

struct WritePrefix {
  int exponent;
  std::string_view letters;
};

constexpr WritePrefix kWritePrefixes[] = {
    {24, "Y"},   {21, "Z"},   {18, "E"},   {15, "P"},   {12, "T"},   {9, "G"},
    {6, "Meg"},  {3, "k"},    {-3, "m"},   {-6, "\u00B5"}, {-9, "n"}, {-12, "p"},
    {-15, "f"},  {-18, "a"},  {-21, "z"},  {-24, "y"},
};

// A typed text as it may stand in a one-line ASCII log record.
std::string printable(std::string_view text) {
  constexpr size_t kShown = 80;
  std::string out;
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f) {  // control bytes and anything beyond ASCII
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) out += "...";
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// [sign] digits [. digits] (e|E) [sign] digits: scientific notation. An "E"
// after a mantissa is always the exponent, so "4E7" is 4e7; the exa prefix
// stands only at the end of a number ("4.7E").
bool scientificShape(std::string_view t) {
  std::size_t i = 0, mantissa = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && isDigit(t[i])) ++i, ++mantissa;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && isDigit(t[i]); ++i) ++mantissa;
  if (mantissa == 0 || i == t.size() || (t[i] != 'e' && t[i] != 'E')) return false;
  ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t digitsFrom = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  return i == t.size() && i > digitsFrom;
}

// [sign] digits, and nothing else.
bool signedDigits(std::string_view t) {
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  return !t.empty() && std::all_of(t.begin(), t.end(), isDigit);
}

bool allDigits(std::string_view t) { return !t.empty() && std::all_of(t.begin(), t.end(), isDigit); }

// A prefix that ends the text is a factor: "10k", "4.7n", "1.5Meg", "2.0E".
// One inside the text stands for the decimal point: "4k7", "2Meg2".
std::optional<double> readWithPrefix(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (scientificShape(t)) {
    std::string lower(t);
    std::replace(lower.begin(), lower.end(), 'E', 'e');
    return numerics::readDecimal(lower);
  }
  for (const auto& prefix : kReadPrefixes) {
    if (!t.ends_with(prefix.letters)) continue;
    const auto number = numerics::readDecimal(t.substr(0, t.size() - prefix.letters.size()));
    if (!number) return std::nullopt;
    return *number * prefix.factor;
  }
  for (const auto& prefix : kReadPrefixes) {
    const auto pos = t.find(prefix.letters);
    if (pos == std::string_view::npos) continue;
    const std::string_view whole = t.substr(0, pos), fraction = t.substr(pos + prefix.letters.size());
    if (!signedDigits(whole) || !allDigits(fraction)) return std::nullopt;
    const auto number = numerics::readDecimal(std::string(whole) + "." + std::string(fraction));
    if (!number) return std::nullopt;
    return *number * prefix.factor;
  }
  return numerics::readDecimal(t);
}

std::optional<std::string_view> writePrefix(int exponent) {
  for (const auto& prefix : kWritePrefixes)
    if (prefix.exponent == exponent) return prefix.letters;
  return std::nullopt;
}

}  // namespace

std::optional<double> cEEn(std::string_view chain) {
  auto value = readWithPrefix(chain);
  if (!value) {
    log::critical("cEEn failed to Convert the string to something Usefull",
                  "could not read '" + printable(chain) + "' as a number");
  }
  return value;
}

std::optional<EngValue> ctEE(double nmbr, int digits) {
  // Everything works on the seven significant digits of the scientific text.
  // Infinities and NaN come back as numbers.
  if (!std::isfinite(nmbr)) return EngValue{nmbr};
  const std::string sci = numerics::scientific(nmbr, 6);
  const char* text = sci.c_str();
  const auto epos = sci.find('e');
  double sciValue = 0, mantissa = 0;
  std::from_chars(text, text + sci.size(), sciValue);
  std::from_chars(text, text + epos, mantissa);
  // Three-digit exponents come back as numbers too.
  if (sci.size() - epos - 2 != 2) return EngValue{sciValue};
  const int t = std::atoi(text + epos + 1);

  if (t >= 0 && t <= 2) {
    // Plain numbers from 1 to below 1000 take no prefix. Whole ones (stage
    // indices, 50 ohms) are written without a point; the others keep their
    // decimals: a 66.99 ohm resistor written as 66 would detune its stage.
    const double rounded = numerics::roundToPlaces(sciValue, digits);
    if (rounded == std::trunc(rounded))
      return EngValue{std::to_string(static_cast<long long>(rounded))};
    return EngValue{numerics::ShortestDecimal(rounded)};
  }
  const int g = static_cast<int>(std::floor(t / 3.0)) * 3;
  const auto prefix = writePrefix(g);
  if (!prefix) {
    log::critical("Failed in make_sk", "no SI prefix for the exponent " + std::to_string(g));
    return std::nullopt;
  }
  const double scaled = mantissa * std::pow(10.0, t - g);
  return EngValue{numerics::ShortestDecimal(numerics::roundToPlaces(scaled, digits)) +
                  std::string(*prefix)};
}

}  // namespace korvelin
