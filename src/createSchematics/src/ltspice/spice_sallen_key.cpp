// The LTspice stage drawings: Sallen-Key and multiple-feedback stages, the
// first-order stage of either topology, notch and summing stages, and the
// band sections' band-pass stages.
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

const spice::StageLayout& feedbackLayout(const std::string& fclass) {
  if (fclass == "lp") return spice::kFeedbackLowpass;
  if (fclass == "hp") return spice::kFeedbackHighpass;
  throw std::invalid_argument("no multiple-feedback stage for class '" + fclass + "'");
}

// Draws one stage in the layout `layoutOf` picks, logging a failure under `what`.
template <typename LayoutOf>
std::optional<std::string> drawLogged(const char* what, LayoutOf layoutOf, const TextRow& values,
                                      int stagenumber, const circuit::StageDesignators& names,
                                      const StagePlacement& placement) {
  try {
    return spice::drawStage(layoutOf(), spice::valueTexts(values), stagenumber, names, placement);
  } catch (const std::exception& failure) {
    log::critical(what, failure.what());
  } catch (...) {
    log::critical(what);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> draw_spice_sk_at(const std::string& fclass, const TextRow& values,
                                            int stagenumber, int odd,
                                            const StagePlacement& placement,
                                            const circuit::StageDesignators& names) {
  return drawLogged(
      "failed in draw_spice_sk", [&]() -> const auto& { return sallenKeyLayout(fclass, odd); },
      values, stagenumber, names, placement);
}

std::optional<std::string> draw_spice_mfb_at(const std::string& fclass, const TextRow& values,
                                             int stagenumber, int odd,
                                             const StagePlacement& placement,
                                             const circuit::StageDesignators& names) {
  // The first-order stage is the follower layout in both topologies.
  if (odd == 1 && (fclass == "lp" || fclass == "hp"))
    return draw_spice_sk_at(fclass, values, stagenumber, odd, placement, names);
  return drawLogged(
      "failed in draw_spice_mfb", [&]() -> const auto& { return feedbackLayout(fclass); }, values,
      stagenumber, names, placement);
}

std::optional<std::string> draw_spice_summing(const TextRow& values, int stagenumber,
                                              const StagePlacement& placement,
                                              const circuit::StageDesignators& names) {
  return drawLogged(
      "failed in draw_spice_summing", []() -> const auto& { return spice::kSumming; }, values,
      stagenumber, names, placement);
}

std::optional<std::string> draw_spice_notch(const TextRow& values, int stagenumber,
                                            const StagePlacement& placement,
                                            const circuit::StageDesignators& names) {
  return drawLogged(
      "failed in draw_spice_notch", []() -> const auto& { return spice::kNotch; }, values,
      stagenumber, names, placement);
}

std::optional<std::string> draw_spice_bandpass_section(BandStage kind, const TextRow& values,
                                                       int stagenumber,
                                                       const StagePlacement& placement,
                                                       const circuit::StageDesignators& names) {
  const auto layout = [kind]() -> const spice::StageLayout& {
    switch (kind) {
      case BandStage::mfbBandpass: return spice::kFeedbackBandpass;
      case BandStage::skBandpass: return spice::kSallenKeyBandpass;
      case BandStage::loopBandpass: return spice::kLoopBandpass;
      case BandStage::notch: break;
    }
    throw std::invalid_argument("a notch section is drawn as a notch stage");
  };
  return drawLogged("failed in draw_spice_bandpass_section", layout, values, stagenumber, names,
                    placement);
}

}  // namespace korvelin
