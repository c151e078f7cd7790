// One band-stop stage of a KiCad schematic: the lowpass and highpass networks
// of one section around a shared op-amp, components and wiring together.
#include <span>
#include <stdexcept>

#include "createSchematics/createSchematics.h"
#include "drawings.h"
#include "kicad_bandstop_tables.h"
#include "korvelin/log.h"

namespace korvelin {
namespace {

using kicad::BandStopPart;

struct BandStopForm {
  std::span<const BandStopPart> parts;
  const kicad::WiringTable& wiring;
};

BandStopForm formOf(const std::string& arch) {
  if (arch == "sk") return {kicad::kSkBandStopParts, kicad::kSkBandStopWiring};
  if (arch == "mfb") return {kicad::kMfbBandStopParts, kicad::kMfbBandStopWiring};
  throw std::invalid_argument("unknown topology '" + arch + "'");
}

std::vector<kicad::PartEntry> bandStopParts(std::span<const BandStopPart> parts,
                                            const TextRow& values, const kicad::StagePlace& place) {
  std::vector<kicad::PartEntry> entries;
  for (const auto& part : parts) {
    std::string value;
    if (part.value > 0) {
      if (static_cast<std::size_t>(part.value) > values.size())
        throw std::out_of_range("the merged values are too few for the stage's parts");
      value = cellText(values[static_cast<std::size_t>(part.value - 1)]);
    }
    const int number = part.stride * place.stage + part.first;
    entries.push_back(
        {part.kind + std::to_string(number), value, part.x + place.dx, part.y + place.dy, part.r});
  }
  return entries;
}

std::string bandStopStage(const std::string& arch, const TextRow& values, int stagenumber) {
  const BandStopForm form = formOf(arch);
  const auto place = kicad::placeOf(stagenumber, 0, kicad::kBandStopRowPitch);
  return kicad::componentText(bandStopParts(form.parts, values, place)) +
         kicad::wiringText(form.wiring, place, "eeschema");
}

}  // namespace

std::optional<std::string> draw_active_bs(const std::string& arch, const TextRow& values,
                                          int stagenumber) {
  try {
    return bandStopStage(arch, values, stagenumber);
  } catch (const std::exception& failure) {
    log::critical("failed in create_active_bs", failure.what());
  } catch (...) {
    log::critical("failed in create_active_bs", "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
