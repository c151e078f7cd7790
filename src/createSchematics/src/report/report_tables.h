#pragma once
// The fixed words of the text report: the display names of the codes.
#include <string>

namespace korvelin {

// "Butterworth" for "but", "Lowpass" for "lp", "Cauer" for "lum", ...;
// throws std::out_of_range for a code it does not know.
const std::string& displayName(const std::string& code);

}  // namespace korvelin
