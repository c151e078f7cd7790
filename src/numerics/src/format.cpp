#include "numerics/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace numerics {
namespace {

std::string nonFinite(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ShortestDecimal(double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  std::array<char, 64> buf{};
  // Shortest round-trip digits, in scientific form: "d.ddde+XX".
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::scientific);
  std::string sci(buf.data(), end);
  const auto epos = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + epos + 1);
  std::string sign;
  std::string mantissa = sci.substr(0, epos);
  if (mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;

  if (exponent < -4 || exponent >= 16) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + expText;
  }
  std::string out;
  if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out = digits + std::string(intDigits - digits.size(), '0') + ".0";
    } else {
      out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  }
  return sign + out;
}

double roundToPlaces(double value, int places) {
  if (!std::isfinite(value)) return value;
  std::array<char, 512> buf{};
  // to_chars with a precision rounds the exact binary value, ties to even.
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::fixed, places);
  if (ec != std::errc()) return value;
  double rounded = value;
  std::from_chars(buf.data(), end, rounded);
  return rounded;
}

std::string scientific(double value, int digits) {
  if (!std::isfinite(value)) return nonFinite(value);
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::scientific, digits);
  return std::string(buf.data(), end);
}

std::optional<double> readDecimal(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  const std::string_view t = text.substr(b, e - b);

  // Check the shape first: [sign] digits [. digits] [e [sign] digits].
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t mantissaDigits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++mantissaDigits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < t.size() && t[i] == 'e') {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;

  // from_chars ignores the process locale (the window toolkit may switch it
  // to one with a decimal comma) and rounds correctly; it takes no '+'.
  const size_t start = t[0] == '+' ? 1 : 0;
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data() + start, t.data() + t.size(), value);
  if (ec == std::errc() && end == t.data() + t.size()) return value;
  // Out of range: strtod in the "C" locale gives infinity or zero as it should.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const std::string copy(t);
  return strtod_l(copy.c_str(), nullptr, cLocale);
}

}  // namespace numerics
