// The LTspice stage drawings: Sallen-Key and multiple-feedback stages, the
// first-order stage of either topology, notch and summing stages, and the
// band sections' band-pass stages.
#include <stdexcept>

#include "drawings.h"
#include "korvelin/log.h"
#include "spice_gain_tables.h"
#include "stage_slot.h"

namespace korvelin {
namespace {

// The row's length tells the form, as the circuit description reads it:
// two values past the filter's own make an amplifier, one a divider.
enum class GainForm { unity, shunt, amplifier };

// Counts the row's values against the filter's own parts. For a second-order stage (filterParts
// 4), 6 or more values give amplifier, exactly 5 give shunt, and 4 or fewer give unity. A row
// shorter than the filter's parts also falls to unity.
GainForm gainForm(std::size_t values, std::size_t filterParts) {
  if (values >= filterParts + 2) return GainForm::amplifier;
  return values == filterParts + 1 ? GainForm::shunt : GainForm::unity;
}

// Maps the form to one of three layouts. The unity case breaks out of the switch so that it shares
// the final return.
const spice::StageLayout& pick(GainForm form, const spice::StageLayout& unity,
                               const spice::StageLayout& shunt,
                               const spice::StageLayout& amplifier) {
  switch (form) {
    case GainForm::shunt: return shunt;
    case GainForm::amplifier: return amplifier;
    case GainForm::unity: break;
  }
  return unity;
}

// odd == 1 selects a first-order stage, which has 2 filter parts (series and shunt); any other odd
// value counts as second order, with 4 parts. Example: "lp", odd 1, 3 values gives shunt, so
// kFirstOrderLowpassShunt. A class other than "lp" or "hp" throws, and drawLogged turns that into
// a logged failure.
const spice::StageLayout& sallenKeyLayout(const std::string& fclass, int odd,
                                          std::size_t values) {
  using namespace spice;
  const bool first = odd == 1;
  const GainForm form = gainForm(values, first ? 2 : 4);
  if (fclass == "lp")
    return first ? pick(form, kFirstOrderLowpass, kFirstOrderLowpassShunt, kFirstOrderLowpassGain)
                 : pick(form, kSallenKeyLowpass, kSallenKeyLowpassShunt, kSallenKeyLowpassGain);
  if (fclass == "hp")
    return first
               ? pick(form, kFirstOrderHighpass, kFirstOrderHighpassShunt, kFirstOrderHighpassGain)
               : pick(form, kSallenKeyHighpass, kSallenKeyHighpassShunt, kSallenKeyHighpassGain);
  throw std::invalid_argument("no Sallen-Key stage for class '" + fclass + "'");
}

// The multiple-feedback layouts come in one form per class, so the value count is not consulted
// here.
const spice::StageLayout& feedbackLayout(const std::string& fclass) {
  if (fclass == "lp") return spice::kFeedbackLowpass;
  if (fclass == "hp") return spice::kFeedbackHighpass;
  throw std::invalid_argument("no multiple-feedback stage for class '" + fclass + "'");
}

// Draws one stage in the layout `layoutOf` picks, logging a failure under `what`.
template <typename LayoutOf>
std::optional<std::string> drawLogged(const char* what, LayoutOf layoutOf, const TextRow& values,
                                      int stagenumber, const circuit::StageDesignators& names,
                                      const StagePlacement& placement,
                                      const SupplyNetwork& supply) {
  // layoutOf() runs inside the try, so a class or kind that no layout accepts is caught and logged
  // like any drawing failure. The same holds for throws from valueTexts and drawStage.
  try {
    return spice::drawStage(layoutOf(), spice::valueTexts(values), stagenumber, names, placement,
                            spice::sheetNets(supply));
  } catch (const std::exception& failure) {
    // The exception's message is logged with `what`. The catch-all below logs `what` alone.
    log::critical(what, failure.what());
  } catch (...) {
    log::critical(what);
  }
  // Reached only after one of the catches: callers see nullopt for every failure and never an
  // exception.
  return std::nullopt;
}

}  // namespace

// The lambda captures by reference and is called within drawLogged's try, so the layout is chosen
// from values.size() only while the call lasts.
std::optional<std::string> draw_spice_sk_at(const std::string& fclass, const TextRow& values,
                                            int stagenumber, int odd,
                                            const StagePlacement& placement,
                                            const circuit::StageDesignators& names,
                                            const SupplyNetwork& supply) {
  return drawLogged(
      "failed in draw_spice_sk",
      [&]() -> const auto& { return sallenKeyLayout(fclass, odd, values.size()); }, values,
      stagenumber, names, placement, supply);
}

std::optional<std::string> draw_spice_mfb_at(const std::string& fclass, const TextRow& values,
                                             int stagenumber, int odd,
                                             const StagePlacement& placement,
                                             const circuit::StageDesignators& names,
                                             const SupplyNetwork& supply) {
  // The first-order stage is the follower layout in both topologies.
  if (odd == 1 && (fclass == "lp" || fclass == "hp"))
    return draw_spice_sk_at(fclass, values, stagenumber, odd, placement, names, supply);
  // Second-order stages, and first-order ones of a class feedbackLayout rejects, reach here. Those
  // rejected ones are logged under the mfb message.
  return drawLogged(
      "failed in draw_spice_mfb", [&]() -> const auto& { return feedbackLayout(fclass); }, values,
      stagenumber, names, placement, supply);
}

// kSumming sets hasSideInput, so placement.sideInput must name the second input net. If it is
// empty, labels throws and this returns nullopt.
std::optional<std::string> draw_spice_summing(const TextRow& values, int stagenumber,
                                              const StagePlacement& placement,
                                              const circuit::StageDesignators& names,
                                              const SupplyNetwork& supply) {
  return drawLogged(
      "failed in draw_spice_summing", []() -> const auto& { return spice::kSumming; }, values,
      stagenumber, names, placement, supply);
}

// kNotch reads value entries 0 to 8 and amp designators 0 to 2. Shorter rows or designator lists
// make drawStage throw, which ends in nullopt.
std::optional<std::string> draw_spice_notch(const TextRow& values, int stagenumber,
                                            const StagePlacement& placement,
                                            const circuit::StageDesignators& names,
                                            const SupplyNetwork& supply) {
  return drawLogged(
      "failed in draw_spice_notch", []() -> const auto& { return spice::kNotch; }, values,
      stagenumber, names, placement, supply);
}

std::optional<std::string> draw_spice_bandpass_section(BandStage kind, const TextRow& values,
                                                       int stagenumber,
                                                       const StagePlacement& placement,
                                                       const circuit::StageDesignators& names,
                                                       const SupplyNetwork& supply) {
  // The selector is a lambda so that the notch case throws inside drawLogged's try, where it is
  // logged like other failures.
  const auto layout = [kind]() -> const spice::StageLayout& {
    switch (kind) {
      case BandStage::mfbBandpass: return spice::kFeedbackBandpass;
      case BandStage::skBandpass: return spice::kSallenKeyBandpass;
      case BandStage::loopBandpass: return spice::kLoopBandpass;
      case BandStage::notch: break;
    }
    // A notch section has no band-pass layout here; it goes through draw_spice_notch instead.
    throw std::invalid_argument("a notch section is drawn as a notch stage");
  };
  return drawLogged("failed in draw_spice_bandpass_section", layout, values, stagenumber, names,
                    placement, supply);
}

}  // namespace korvelin
