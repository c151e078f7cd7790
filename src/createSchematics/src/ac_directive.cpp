/*
 * Builds the AC-sweep directive that simulating files carry and puts it in place of a template's
 * placeholder. sweepFor picks the two frequencies by filter class, acSweep formats them as a
 * decade sweep, and fitAcDirective writes that one sweep over every occurrence of
 * kTemplateDirective.
 */
#include "ac_directive.h"

#include <stdexcept>
#include <string_view>

#include "numerics/format.h"

namespace korvelin {
namespace {

std::string sweepFor(const std::string& fclass, double fc, double lcorner, double ucorner) {
  // Band designs sweep from the lower corner to the upper one. High-pass and low-pass use fc for
  // both ends, so fc = 1000 sweeps 10 Hz to 100 kHz.
  if (fclass == "bp" || fclass == "bs") return acSweep(lcorner, ucorner);
  if (fclass == "hp" || fclass == "lp") return acSweep(fc, fc);
  throw std::invalid_argument("unknown filter class '" + fclass + "'");
}

}  // namespace

std::string acSweep(double lowestHz, double highestHz) {
  // The negated comparisons also reject NaN, which passes no ordinary comparison.
  if (!(lowestHz > 0) || !(highestHz >= lowestHz))
    throw std::invalid_argument("design frequencies that give no sweep");
  return ".ac dec 100 " + numerics::ShortestDecimal(lowestHz / 100) + " " +
         numerics::ShortestDecimal(highestHz * 100);
}

std::string fitAcDirective(std::string text, const std::string& fclass, double fc, double lcorner,
                           double ucorner) {
  // The sweep is built first, so an unknown class throws even when the text holds no placeholder.
  const std::string sweep = sweepFor(fclass, fc, lcorner, ucorner);
  const std::string_view placeholder = kTemplateDirective;
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + sweep.size()))
    text.replace(at, placeholder.size(), sweep);
  return text;
}

}  // namespace korvelin
