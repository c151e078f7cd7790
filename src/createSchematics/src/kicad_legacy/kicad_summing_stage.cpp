// The summing stage of a KiCad band-stop schematic: one op-amp that adds the
// outputs of the lowpass and the highpass chain.
#include <span>
#include <stdexcept>

#include "createSchematics/createSchematics.h"
#include "drawings.h"
#include "kicad_stage_tables.h"
#include "kicad_summing_tables.h"
#include "korvelin/log.h"
#include "value_text.h"

namespace korvelin {
namespace {

// Builds one entry per table part. Parts with element 0 (the op-amp and ground) get an empty
// value. The others take values[element] as schematic value text. Each designator number is stride
// × stage + first, and the anchor is shifted by the stage's offset: stride 3, first 2 at stage 4
// gives 14.
std::vector<kicad::PartEntry> summingParts(std::span<const kicad::NumberedPart> parts,
                                           const TextRow& values, const kicad::StagePlace& place) {
  std::vector<kicad::PartEntry> entries;
  for (const auto& part : parts) {
    std::string value;
    if (part.element > 0) {
      // The element indexes the value row directly, so the row needs at least element + 1 entries;
      // entry 0 is never read here.
      if (static_cast<std::size_t>(part.element) >= values.size())
        throw std::out_of_range("the summing stage's list holds too few resistors");
      value = schematicValueText(values[static_cast<std::size_t>(part.element)]);
    }
    const int number = part.stride * place.stage + part.first;
    entries.push_back(kicad::placedPart(part.kind, number, value, part.x + place.dx,
                                        part.y + place.dy, part.r, place));
  }
  return entries;
}

// After notch stages, whose output points are wire ends like a Sallen-Key
// stage's, the input needs no junction.
std::string summingStage(const std::string& arch, const TextRow& values, int stagenumber,
                         const StagePlacement& placement, bool afterNotches) {
  // Any topology other than "sk" or "mfb" is rejected before anything is drawn.
  if (arch != "sk" && arch != "mfb") throw std::invalid_argument("unknown topology '" + arch + "'");
  const auto place = kicad::placeAt(stagenumber, 0, kicad::kActiveRowPitch, placement);
  // Only a multiple-feedback chain not ending in notch stages gets the mid-row junction at the
  // input point.
  const bool feedback = arch == "mfb" && !afterNotches;
  const auto& wiring = feedback ? kicad::kSummingAfterFeedback : kicad::kSummingAfterSallenKey;
  // The wider strides after notch stages keep the designators past those of the notch chain.
  const std::span<const kicad::NumberedPart> parts =
      afterNotches ? std::span(kicad::kSummingAfterNotchesParts) : std::span(kicad::kSummingParts);
  return kicad::componentText(summingParts(parts, values, place)) +
         kicad::wiringText(wiring, place, "eeschema");
}

}  // namespace

std::optional<std::string> draw_summing_stage(const std::string& arch, const TextRow& values,
                                              int stagenumber, const StagePlacement& placement,
                                              bool afterNotches) {
  // Any failure (an unknown topology, a short value row, a failed record) is logged and returned
  // as nullopt instead of propagating.
  try {
    return summingStage(arch, values, stagenumber, placement, afterNotches);
  } catch (const std::exception& failure) {
    log::critical("failed in draw_summing_stage", failure.what());
  } catch (...) {
    log::critical("failed in draw_summing_stage", "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
