// Finding the members of a series around a value. A member is written as
// its significant figures times a power of ten, so that 4.7k comes out as
// 4700 to the last bit that matters and its text carries no stray digits.
#include <cmath>

#include "series/series.h"

namespace korvelin::series {
namespace {

// Significant figures times 10^exponent, computed so that whole-number
// members (4700) are exact.
double member(int figures, int exponent) {
  return exponent >= 0 ? figures * std::pow(10.0, exponent) : figures / std::pow(10.0, -exponent);
}

bool usable(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

Neighbours neighbours(double value, Series s) {
  const auto table = decade(s);
  if (table.empty() || !usable(value)) return {value, value};
  // The table's figures cover [10^d, 10^(d+1)) with d = digits - 1; pick the
  // exponent that brings the value into that range.
  const int digits = table.front() >= 100 ? 3 : 2;
  int exponent = static_cast<int>(std::floor(std::log10(value))) - (digits - 1);
  // log10 may land a hair off at exact powers of ten.
  if (value < member(table.front(), exponent)) --exponent;
  if (value >= member(table.front(), exponent + 1)) ++exponent;
  Neighbours n{member(table.back(), exponent - 1), member(table.front(), exponent + 1)};
  for (const int figures : table) {
    const double m = member(figures, exponent);
    if (m <= value) n.below = m;
    if (m >= value) {
      n.above = m;
      break;
    }
  }
  return n;
}

double nearest(double value, Series s) {
  const Neighbours n = neighbours(value, s);
  return value * value >= n.below * n.above ? n.above : n.below;
}

bool isMember(double value, Series s, double relative) {
  if (s == Series::exact) return true;
  const Neighbours n = neighbours(value, s);
  return std::abs(value - n.below) <= relative * value || std::abs(n.above - value) <= relative * value;
}

}  // namespace korvelin::series
