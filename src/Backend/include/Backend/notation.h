#pragma once
// Engineering notation: the texts users type ("4n7", "10k", "2Meg2") and the
// texts the output files carry ("4.7n", "1.0Meg", "100.0µ").
#include <optional>
#include <string>
#include <string_view>

#include "korvelin/model.h"

namespace korvelin {

// Reads a typed text. The first SI prefix found (in a fixed order, "Meg"
// before "M", "da" before "d") either ends the text and is dropped, or stands
// for the decimal point. No result, and one CRITICAL record, when it cannot be read.
std::optional<double> cEEn(std::string_view chain);

// Writes `nmbr` with an SI prefix and at most `digits` decimal places
// (values from 1 to below 1000 lose their fraction). No result, and one
// CRITICAL record, when the exponent has no prefix (1e27, 1e-25).
std::optional<EngValue> ctEE(double nmbr, int digits);

}  // namespace korvelin
