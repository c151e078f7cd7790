// One active stage of a KiCad schematic: its part list with designators and
// values, placed in its cell of the sheet, followed by its wiring.
#include <functional>
#include <map>
#include <span>
#include <stdexcept>

#include "createSchematics/createSchematics.h"
#include "drawings.h"
#include "kicad_active_wiring.h"
#include "kicad_gain_tables.h"
#include "kicad_notch_tables.h"
#include "kicad_stage_tables.h"
#include "korvelin/log.h"
#include "stage_slot.h"
#include "value_text.h"

namespace korvelin {
namespace {

using kicad::PartEntry;
using kicad::PartSpot;

bool takesValue(char kind) { return kind == 'R' || kind == 'C'; }

// A reference ground counts with the grounds.
char countedAs(char kind) { return kind == 'Q' ? 'P' : kind; }

std::size_t valueCount(std::span<const PartSpot> parts) {
  std::size_t count = 0;
  for (const auto& part : parts) count += takesValue(part.kind) ? 1 : 0;
  return count;
}

// An active stage's drawing: its unity parts (which set the strides of its
// grounds), the parts it draws and their wiring.
struct ActiveForm {
  std::span<const PartSpot> unity;
  std::span<const PartSpot> parts;
  const kicad::WiringTable* wiring;  // null: the unity stage's own wiring
};

// The gain form a row holds (see kicad_gain_tables.h): two values past the
// unity stage's make an amplifier, one a divider.
ActiveForm withGain(std::span<const PartSpot> unity, std::size_t values,
                    std::span<const PartSpot> amplifier, const kicad::WiringTable& amplifierWiring,
                    std::span<const PartSpot> divider, const kicad::WiringTable& dividerWiring) {
  const std::size_t own = valueCount(unity);
  if (values >= own + 2) return {unity, amplifier, &amplifierWiring};
  if (values == own + 1) return {unity, divider, &dividerWiring};
  return {unity, unity, nullptr};
}

ActiveForm formOf(const std::string& arch, const std::string& fclass, int odd,
                  const TextRow& values) {
  const bool low = fclass == "lp";
  if (!low && fclass != "hp") throw std::invalid_argument("unknown stage class '" + fclass + "'");
  const std::size_t count = values.empty() ? 0 : values.size() - 1;  // element 0 is the index
  using namespace kicad;
  if (odd != 0)
    return low ? withGain(kRcLowpassParts, count, kRcLowpassAmplifierParts, kRcAmplifierWiring,
                          kRcLowpassDividerParts, kRcDividerWiring)
               : withGain(kRcHighpassParts, count, kRcHighpassAmplifierParts, kRcAmplifierWiring,
                          kRcHighpassDividerParts, kRcDividerWiring);
  if (arch == "sk")
    return low ? withGain(kSkLowpassParts, count, kSkLowpassAmplifierParts, kSkAmplifierWiring,
                          kSkLowpassDividerParts, kSkDividerWiring)
               : withGain(kSkHighpassParts, count, kSkHighpassAmplifierParts, kSkAmplifierWiring,
                          kSkHighpassDividerParts, kSkDividerWiring);
  if (arch == "mfb") {
    const auto parts = low ? std::span(kMfbLowpassParts) : std::span(kMfbHighpassParts);
    return {parts, parts, nullptr};
  }
  throw std::invalid_argument("unknown topology '" + arch + "'");
}

// Designator strides: each kind advances by its count per stage in
// `numberedAs` (the stage's own list, or the notch stage's for every band
// section); the label offset widens the R and C strides of a band-pass's
// highpass half.
std::map<char, int> strides(std::span<const PartSpot> parts, int labeloffset) {
  std::map<char, int> stride;
  for (const auto& part : parts) ++stride[countedAs(part.kind)];
  for (auto& [kind, count] : stride)
    if (takesValue(kind)) count += labeloffset;
  return stride;
}

std::vector<PartEntry> stageParts(std::span<const PartSpot> parts, const TextRow& values,
                                  const kicad::StagePlace& place, int labeloffset,
                                  std::span<const PartSpot> numberedAs = {}) {
  const auto stride = strides(numberedAs.empty() ? parts : numberedAs, labeloffset);
  std::map<char, int> seen;
  std::size_t nextValue = 1;  // element 0 is the stage index
  std::vector<PartEntry> entries;
  for (const auto& part : parts) {
    const char kind = countedAs(part.kind);
    const int number = ++seen[kind] + stride.at(kind) * place.stage;
    std::string value;
    if (takesValue(part.kind)) {
      if (nextValue >= values.size())
        throw std::out_of_range("the stage list holds too few values for its parts");
      value = schematicValueText(values[nextValue++]);
    }
    entries.push_back(kicad::placedPart(part.kind, number, value, part.x + place.dx,
                                        part.y + place.dy, part.r, place));
  }
  return entries;
}

// Grounds past those of the unity stage (those of a gain form) are numbered
// like the gain parts, 2 s + 1 and 2 s + 2 for stage s, far above the others.
constexpr int kGainGroundBase = 1000;

// An active stage's parts: the R, C and op-amp designators those of the
// circuit description (gain parts included), grounds by the unity strides.
std::vector<PartEntry> activeParts(const ActiveForm& form, const circuit::StageDesignators& names,
                                   const TextRow& values, const kicad::StagePlace& place) {
  int grounds = 0;
  for (const auto& part : form.unity) grounds += countedAs(part.kind) == 'P' ? 1 : 0;
  std::size_t nextValue = 1;  // element 0 is the stage index
  std::size_t amp = 0;
  int ground = 0;
  std::vector<PartEntry> entries;
  for (const auto& part : form.parts) {
    const int x = part.x + place.dx, y = part.y + place.dy;
    if (takesValue(part.kind)) {
      if (nextValue >= values.size() || nextValue > names.parts.size())
        throw std::out_of_range("the stage list holds too few values for its parts");
      entries.push_back({names.parts[nextValue - 1], schematicValueText(values[nextValue]), x, y,
                         part.r});
      ++nextValue;
    } else if (part.kind == 'U') {
      if (amp >= names.amps.size()) throw std::logic_error("an op-amp the circuit does not have");
      entries.push_back({names.amps[amp++], "", x, y, part.r});
    } else {
      const int number = ++ground <= grounds
                             ? ground + grounds * place.stage
                             : kGainGroundBase + 2 * place.stage + ground - grounds;
      entries.push_back(kicad::placedPart(part.kind, number, "", x, y, part.r, place));
    }
  }
  return entries;
}

std::string activeStage(const std::string& arch, const std::string& fclass, const TextRow& values,
                        const kicad::StagePlace& place, const std::string& app, int labeloffset) {
  const ActiveForm form = formOf(arch, fclass, place.odd, values);
  detail::DrawingCall call;
  call.drawing = detail::Drawing::active_stage;
  call.fclass = fclass;
  call.values = values;
  call.stagenumber = place.stage;
  call.odd = place.odd;
  call.labeloffset = labeloffset;
  std::string text =
      kicad::componentText(activeParts(form, circuit::stageDesignators(call, arch), values, place));
  if (form.wiring) return text + kicad::wiringText(*form.wiring, place, app);
  const auto wiring = (place.odd != 0 || arch == "sk") ? wires_sk(place, app) : wires_mfb(place, app);
  if (!wiring) throw std::runtime_error("the stage's wiring failed");
  return text + *wiring;
}

std::optional<std::string> trapped(const std::function<std::string()>& draw) {
  try {
    return draw();
  } catch (const std::exception& failure) {
    log::critical("failed in draw_active_stage", failure.what());
  } catch (...) {
    log::critical("failed in draw_active_stage", "an unknown failure");
  }
  return std::nullopt;
}

std::string notchStage(const TextRow& values, const kicad::StagePlace& place, int labeloffset) {
  return kicad::componentText(stageParts(kicad::kNotchParts, values, place, labeloffset)) +
         kicad::wiringText(kicad::kNotchWiring, place, "eeschema");
}

// A band section's band-pass stage: its parts numbered as a notch stage's.
std::string bandpassSection(std::span<const PartSpot> parts, const kicad::WiringTable& wiring,
                            const TextRow& values, kicad::StagePlace place) {
  place.inputTap = false;
  return kicad::componentText(stageParts(parts, values, place, 0, kicad::kNotchParts)) +
         kicad::wiringText(wiring, place, "eeschema");
}

}  // namespace

std::optional<std::string> draw_bandpass_section(BandStage kind, const TextRow& values,
                                                 int stagenumber, const StagePlacement& placement) {
  return trapped([&] {
    const auto place = kicad::placeAt(stagenumber, 0, kicad::kActiveRowPitch, placement);
    switch (kind) {
      case BandStage::mfbBandpass:
        return bandpassSection(kicad::kMfbBandpassParts, kicad::kMfbWiring, values, place);
      case BandStage::skBandpass:
        return bandpassSection(kicad::kSkBandpassParts, kicad::kSkBandpassWiring, values, place);
      case BandStage::loopBandpass:
        return bandpassSection(kicad::kLoopBandpassParts, kicad::kNotchWiring, values, place);
      case BandStage::notch: break;
    }
    throw std::invalid_argument("a notch section is drawn as a notch stage");
  });
}

std::optional<std::string> draw_notch_stage(const TextRow& values, int stagenumber,
                                            int labeloffset, const StagePlacement& placement) {
  return trapped([&] {
    const auto place = kicad::placeAt(stagenumber, 0, kicad::kActiveRowPitch, placement);
    return notchStage(values, place, labeloffset);
  });
}

std::optional<std::string> draw_active_stage(const std::string& arch, const std::string& fclass,
                                             const TextRow& values, int stagenumber, int odd,
                                             const std::string& app, int labeloffset) {
  return draw_active_stage_at(arch, fclass, values, stagenumber, odd, app, labeloffset,
                              chainPlacement(stagenumber));
}

std::optional<std::string> draw_active_stage_at(const std::string& arch, const std::string& fclass,
                                                const TextRow& values, int stagenumber, int odd,
                                                const std::string& app, int labeloffset,
                                                const StagePlacement& placement) {
  return trapped([&] {
    const auto place = kicad::placeAt(stagenumber, odd, kicad::kActiveRowPitch, placement);
    return activeStage(arch, fclass, values, place, app, labeloffset);
  });
}

}  // namespace korvelin
