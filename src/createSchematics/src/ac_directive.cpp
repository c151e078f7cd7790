#include "ac_directive.h"

#include <stdexcept>
#include <string_view>

#include "numerics/format.h"

namespace korvelin {
namespace {

using numerics::ShortestDecimal;

// A band design sweeps from a decade below the lower corner to nearly twice
// the upper one. The product is taken from and added to the corner as written
// (not 0.1 x lcorner), which decides the last bit: a corner of 1 starts at
// 0.09999999999999998. The build keeps floating-point contraction off, so no
// fused multiply-add changes that bit.
std::string bandSweep(double lcorner, double ucorner) {
  const double start = lcorner - lcorner * 0.9;
  const double stop = ucorner + ucorner * 0.9;
  return ".ac oct 10k " + ShortestDecimal(start) + " " + ShortestDecimal(stop);
}

std::string sweepFor(const std::string& fclass, double fc, double lcorner, double ucorner) {
  if (fclass == "bp" || fclass == "bs") return bandSweep(lcorner, ucorner);
  if (fclass == "hp") return ".ac oct 10k " + ShortestDecimal(fc) + " " + ShortestDecimal(fc * 100);
  if (fclass == "lp") return ".ac oct 10k 1 " + ShortestDecimal(fc);
  throw std::invalid_argument("unknown filter class '" + fclass + "'");
}

}  // namespace

std::string fitAcDirective(std::string text, const std::string& fclass, double fc, double lcorner,
                           double ucorner) {
  const std::string sweep = sweepFor(fclass, fc, lcorner, ucorner);
  const std::string_view placeholder = kTemplateDirective;
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + sweep.size()))
    text.replace(at, placeholder.size(), sweep);
  return text;
}

}  // namespace korvelin
