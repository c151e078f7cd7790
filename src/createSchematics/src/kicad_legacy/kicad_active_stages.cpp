// One active stage of a KiCad schematic: its part list with designators and
// values, placed in its cell of the sheet, followed by its wiring.
#include <functional>
#include <map>
#include <span>
#include <stdexcept>

#include "createSchematics/createSchematics.h"
#include "drawings.h"
#include "kicad_active_wiring.h"
#include "kicad_notch_tables.h"
#include "kicad_stage_tables.h"
#include "korvelin/log.h"
#include "stage_slot.h"
#include "value_text.h"

namespace korvelin {
namespace {

using kicad::PartEntry;
using kicad::PartSpot;

std::span<const PartSpot> partList(const std::string& arch, const std::string& fclass, int odd) {
  const bool low = fclass == "lp";
  if (!low && fclass != "hp") throw std::invalid_argument("unknown stage class '" + fclass + "'");
  if (odd != 0) return low ? std::span(kicad::kRcLowpassParts) : std::span(kicad::kRcHighpassParts);
  if (arch == "sk")
    return low ? std::span(kicad::kSkLowpassParts) : std::span(kicad::kSkHighpassParts);
  if (arch == "mfb")
    return low ? std::span(kicad::kMfbLowpassParts) : std::span(kicad::kMfbHighpassParts);
  throw std::invalid_argument("unknown topology '" + arch + "'");
}

bool takesValue(char kind) { return kind == 'R' || kind == 'C'; }

// Designator strides: each kind advances by its count per stage in
// `numberedAs` (the stage's own list, or the notch stage's for every band
// section); the label offset widens the R and C strides of a band-pass's
// highpass half.
std::map<char, int> strides(std::span<const PartSpot> parts, int labeloffset) {
  std::map<char, int> stride;
  for (const auto& part : parts) ++stride[part.kind];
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
    const int number = ++seen[part.kind] + stride.at(part.kind) * place.stage;
    std::string value;
    if (takesValue(part.kind)) {
      if (nextValue >= values.size())
        throw std::out_of_range("the stage list holds too few values for its parts");
      value = schematicValueText(values[nextValue++]);
    }
    entries.push_back(
        {part.kind + std::to_string(number), value, part.x + place.dx, part.y + place.dy, part.r});
  }
  return entries;
}

std::string activeStage(const std::string& arch, const std::string& fclass, const TextRow& values,
                        const kicad::StagePlace& place, const std::string& app, int labeloffset) {
  std::string text =
      kicad::componentText(stageParts(partList(arch, fclass, place.odd), values, place, labeloffset));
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
