#pragma once
// Engineering notation: the texts users type ("4n7", "10k", "2Meg2") and the
// texts the output files carry ("4.7n", "1.0Meg", "100.0µ").
#include <optional>
#include <string>
#include <string_view>

#include "korvelin/model.h"

namespace korvelin {

// Reads a typed text, blanks around it ignored, by the first rule that fits:
//   scientific notation: a mantissa, "e" or "E", an optional sign and digits
//     ("1E3" = 1000, "1.5E3", "2e-9"); an "E" between digits is always this
//     exponent, never the exa prefix;
//   a number and an SI prefix that ends the text: the prefix is a factor
//     ("10k", "4.7n", "1.5Meg", "1 k", "2.0E" = 2e18);
//   digits, a prefix and digits: the prefix stands for the point ("4n7",
//     "2Meg2", "1da5"; "Meg" is tried before "M", "da" before "d");
//   a plain decimal number ("60", "-0.5", "1e-05").
// The factor multiplies in double precision ("4n7" is 4.7 * 1e-9). Every text
// ctEE or ShortestDecimal writes reads back by these rules. A number beyond
// the range of a double is infinite. No result, and one CRITICAL record, for
// anything else ("1,5k", "0x10", "inf", "nan", "1k5k").
std::optional<double> cEEn(std::string_view chain);

// Writes `nmbr` with an SI prefix and at most `digits` decimal places
// (values from 1 to below 1000 lose their fraction). No result, and one
// CRITICAL record, when the exponent has no prefix (1e27, 1e-25).
std::optional<EngValue> ctEE(double nmbr, int digits);

}  // namespace korvelin
