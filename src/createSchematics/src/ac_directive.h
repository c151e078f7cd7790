#pragma once
// The AC-analysis directive of every file that simulates, and fitting a
// template's placeholder to a design's frequencies.
#include <string>

namespace korvelin {

// The sweep placeholder a template may carry.
inline constexpr const char* kTemplateDirective = ".ac oct 10k 1 100k";

// The sweep every file runs: 100 points a decade from a hundredth of the
// lowest design frequency to a hundred times the highest, so that the pass
// band and two decades of each stop band show. Throws std::invalid_argument
// for frequencies that give no sweep.
std::string acSweep(double lowestHz, double highestHz);

// `text` with every kTemplateDirective replaced by the design's own sweep:
// around the cutoff `fc`, or from the lower corner to the upper one of a
// band design.
std::string fitAcDirective(std::string text, const std::string& fclass, double fc, double lcorner,
                           double ucorner);

}  // namespace korvelin
