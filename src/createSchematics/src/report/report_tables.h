#pragma once
// The fixed words of the text report: display names and value labels.
#include <string>
#include <vector>

namespace korvelin {

using Labels = std::vector<std::string>;

// "Butterworth" for "but", "Lowpass" for "lp", "Cauer" for "lum", ...;
// throws std::out_of_range for a code it does not know.
const std::string& displayName(const std::string& code);

// The label lists of one class and topology: `a` for ordinary blocks (for a
// band ladder the letters of each arm's parts), `b` for the highpass half of
// an active band-pass, and
// the lists of the first-order block of an odd lowpass or highpass. Throws
// std::out_of_range for an unknown pair.
struct LabelLists {
  Labels a, b, oddLowpass, oddHighpass;
};
LabelLists labelLists(const std::string& fclass, const std::string& arch);

// The labels of a notch stage's values, in table order.
const Labels& notchLabels();

}  // namespace korvelin
