// draw_spice_sk: one Sallen-Key stage, or the first-order stage of either
// active topology, in the LTspice schematic.
#include <stdexcept>

#include "drawings.h"
#include "korvelin/log.h"
#include "spice_stage_tables.h"
#include "stage_slot.h"

namespace korvelin {
namespace {

const spice::StageLayout& sallenKeyLayout(const std::string& fclass, int odd) {
  if (fclass == "lp") return odd == 1 ? spice::kFirstOrderLowpass : spice::kSallenKeyLowpass;
  if (fclass == "hp") return odd == 1 ? spice::kFirstOrderHighpass : spice::kSallenKeyHighpass;
  throw std::invalid_argument("no Sallen-Key stage for class '" + fclass + "'");
}

}  // namespace

std::optional<std::string> draw_spice_sk(const std::string& /*arch*/, const std::string& fclass,
                                         const TextRow& values, int stagenumber, int odd) {
  return draw_spice_sk_at(fclass, values, stagenumber, odd, chainPlacement(stagenumber));
}

std::optional<std::string> draw_spice_sk_at(const std::string& fclass, const TextRow& values,
                                            int stagenumber, int odd,
                                            const StagePlacement& placement) {
  try {
    return spice::drawStage(sallenKeyLayout(fclass, odd), spice::valueTexts(values), stagenumber,
                            {}, placement);
  } catch (const std::exception& failure) {
    log::critical("failed in draw_spice_sk", failure.what());
  } catch (...) {
    log::critical("failed in draw_spice_sk");
  }
  return std::nullopt;
}

std::optional<std::string> draw_spice_summing(const TextRow& values, int stagenumber,
                                              int labeloffset, const StagePlacement& placement,
                                              bool afterNotches) {
  try {
    return spice::drawStage(afterNotches ? spice::kSummingAfterNotches : spice::kSumming,
                            spice::valueTexts(values), stagenumber, {labeloffset, labeloffset},
                            placement);
  } catch (const std::exception& failure) {
    log::critical("failed in draw_spice_summing", failure.what());
  } catch (...) {
    log::critical("failed in draw_spice_summing");
  }
  return std::nullopt;
}

std::optional<std::string> draw_spice_notch(const TextRow& values, int stagenumber,
                                            const StagePlacement& placement) {
  try {
    return spice::drawStage(spice::kNotch, spice::valueTexts(values), stagenumber, {}, placement);
  } catch (const std::exception& failure) {
    log::critical("failed in draw_spice_notch", failure.what());
  } catch (...) {
    log::critical("failed in draw_spice_notch");
  }
  return std::nullopt;
}

}  // namespace korvelin
