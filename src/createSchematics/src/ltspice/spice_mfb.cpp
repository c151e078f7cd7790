// draw_spice_mfb: one multiple-feedback stage in the LTspice schematic; the
// first-order stage of an odd order is the Sallen-Key drawing's.
#include "spice_mfb.h"

#include <algorithm>
#include <stdexcept>

#include "korvelin/log.h"
#include "spice_stage_tables.h"
#include "stage_slot.h"

namespace korvelin {
namespace {

// Only "lp" and "hp" have a multiple-feedback layout. Any other class throws, and
// draw_spice_mfb_numbered catches and logs that.
const spice::StageLayout& feedbackLayout(const std::string& fclass) {
  if (fclass == "lp") return spice::kFeedbackLowpass;
  if (fclass == "hp") return spice::kFeedbackHighpass;
  throw std::invalid_argument("no multiple-feedback stage for class '" + fclass + "'");
}

}  // namespace

// A zero label offset stays zero. Otherwise the result is the larger of the label offset and order
// / 2: label offset 2 with order 8 gives max(2, 4) = 4, and with order 4 it gives 2.
int highpassResistorOffset(int labeloffset, int order) {
  if (labeloffset == 0) return 0;
  return std::max(labeloffset, order / 2);
}

std::optional<std::string> draw_spice_mfb_numbered(const std::string& /*arch*/,
                                                   const std::string& fclass,
                                                   const TextRow& values, int stagenumber,
                                                   int odd, int labeloffset, int resistoroffset,
                                                   const StagePlacement& placement) {
  // Only an odd stage of a lowpass or highpass goes to the Sallen-Key drawing; this call lies
  // outside this function's try block.
  if (odd == 1 && (fclass == "lp" || fclass == "hp"))
    return draw_spice_sk_at(fclass, values, stagenumber, odd, placement);
  try {
    // The label offset numbers the parts, and the resistor offset numbers a highpass stage's
    // resistors.
    return spice::drawStage(feedbackLayout(fclass), spice::valueTexts(values), stagenumber,
                            {labeloffset, resistoroffset}, placement);
  } catch (const std::exception& failure) {
    log::critical("failed in draw_spice_mfb", failure.what());
  } catch (...) {
    log::critical("failed in draw_spice_mfb");
  }
  return std::nullopt;
}

std::optional<std::string> draw_spice_mfb(const std::string& arch, const std::string& fclass,
                                          const TextRow& values, int stagenumber, int odd,
                                          int labeloffset) {
  // The plain form numbers resistors by the label offset too and places the stage in the chain by
  // its stage number.
  return draw_spice_mfb_numbered(arch, fclass, values, stagenumber, odd, labeloffset,
                                 labeloffset, chainPlacement(stagenumber));
}

}  // namespace korvelin
