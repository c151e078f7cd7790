#pragma once
// Locale-independent number texts, exact to the last bit of a double.
#include <optional>
#include <string>
#include <string_view>

namespace numerics {

// The shortest decimal text that reads back as the same double. Whole numbers
// get ".0" ("1000.0"); the exponent form ("1e-05", "1.5e+16") is used when the
// decimal exponent is below -4 or at least 16; "inf", "-inf" and "nan" otherwise.
std::string ShortestDecimal(double value);

// `value` correctly rounded to `places` decimal places: the exact binary value
// decides, an exact tie goes to the even last digit.
double roundToPlaces(double value, int places);

// Scientific text with `digits` digits after the point and an exponent of at
// least two digits ("1.500000e+03"), correctly rounded; "inf", "-inf", "nan".
std::string scientific(double value, int digits);

// Reads a decimal number: optional blanks around it, an optional sign, digits
// with at most one point, an optional exponent with a lower-case "e".
// Values beyond the range of a double become infinite. No result on anything else.
std::optional<double> readDecimal(std::string_view text);

}  // namespace numerics
