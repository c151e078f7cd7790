#pragma once
// Turns a component value as our schematics write it (engineering text such
// as "14.704n", "2.2Meg", "1.5µ" or "1.5u", or a plain number) into a text
// the SPICE simulator reads with the same value.
#include <string>

namespace simulation {

// The simulator reads "M" as milli and knows neither the micro sign nor the
// larger and smaller SI prefixes, so: "Meg" stays, the micro sign becomes "u",
// the prefixes it reads (f p n u m k G T) stay, and any other prefix becomes
// an exponent ("3.3P" gives "3.3e15"). Throws std::invalid_argument for a
// text that is no number with an optional prefix.
std::string spiceValue(const std::string& written);

}  // namespace simulation
