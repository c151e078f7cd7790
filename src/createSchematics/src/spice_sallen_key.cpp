// draw_spice_sk: one Sallen-Key stage, or the first-order stage of either
// active topology, in the LTspice schematic.
#include <stdexcept>

#include "drawings.h"
#include "korvelin/log.h"
#include "spice_stage_tables.h"

namespace korvelin {
namespace {

const spice::StageLayout& sallenKeyLayout(const std::string& fclass, int odd) {
  if (fclass == "lp") return odd == 1 ? spice::kFirstOrderLowpass : spice::kSallenKeyLowpass;
  if (fclass == "hp") return odd == 1 ? spice::kFirstOrderHighpass : spice::kSallenKeyHighpass;
  if (fclass == "bs") return spice::kSallenKeyBandStop;
  throw std::invalid_argument("no Sallen-Key stage for class '" + fclass + "'");
}

}  // namespace

std::optional<std::string> draw_spice_sk(const std::string& /*arch*/, const std::string& fclass,
                                         const TextRow& values, int stagenumber, int odd) {
  try {
    return spice::drawStage(sallenKeyLayout(fclass, odd), spice::valueTexts(values), stagenumber,
                            {});
  } catch (const std::exception& failure) {
    log::critical("failed in draw_spice_sk", failure.what());
  } catch (...) {
    log::critical("failed in draw_spice_sk");
  }
  return std::nullopt;
}

}  // namespace korvelin
