#include "sexpr_text.h"

#include <cstdio>
#include <cstdlib>

namespace korvelin::kicad_sch {

std::string mm(long long mils) {
  // 1 mil = 254 / 10000 mm: four decimals hold it exactly.
  const long long tenThousandths = mils * 254;
  const bool negative = tenThousandths < 0;
  const long long whole = std::llabs(tenThousandths) / 10000, frac = std::llabs(tenThousandths) % 10000;
  std::string text = (negative ? "-" : "") + std::to_string(whole);
  if (frac != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04lld", frac);
    std::string decimals = digits;
    while (decimals.back() == '0') decimals.pop_back();
    text += "." + decimals;
  }
  return text;
}

std::string mm(double millimetres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", millimetres);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string effects(double sizeMm, const std::string& justify, bool hidden) {
  std::string text = "(effects (font (size " + mm(sizeMm) + " " + mm(sizeMm) + "))";
  if (!justify.empty()) text += " (justify " + justify + ")";
  if (hidden) text += " hide";
  return text + ")";
}

}  // namespace korvelin::kicad_sch
