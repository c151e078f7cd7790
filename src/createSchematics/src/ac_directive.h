#pragma once
// Fitting a template's AC-analysis directive to a design's frequencies.
#include <string>

namespace korvelin {

// The sweep placeholder a template may carry.
inline constexpr const char* kTemplateDirective = ".ac oct 10k 1 100k";

// `text` with every kTemplateDirective replaced by the design's own sweep.
std::string fitAcDirective(std::string text, const std::string& fclass, double fc, double lcorner,
                           double ucorner);

}  // namespace korvelin
