/*
 * Builds a stage's heading from its table row and role: "Stage", the number stageNumber gives for
 * the row, then a role suffix. It also maps a band section kind to its role.
 */
#include "createSchematics/circuit.h"

namespace korvelin::circuit {

// Only a notch section gets the notch role; every other band section kind is titled as a
// band-pass.
StageRole roleOf(BandStage kind) {
  return kind == BandStage::notch ? StageRole::notch : StageRole::bandPass;
}

std::string stageTitle(int row, StageRole role) {
  const std::string title = "Stage " + std::to_string(stageNumber(row));
  switch (role) {
    case StageRole::section: return title;
    case StageRole::firstOrder: return title + " (first order)";
    case StageRole::lowpassHalf: return title + " (lowpass)";
    case StageRole::highpassHalf: return title + " (highpass)";
    case StageRole::summing: return title + " (summing)";
    case StageRole::bandPass: return title + " (band-pass)";
    case StageRole::notch: return title + " (notch)";
  }
  // Reached only for a role value outside the listed cases, which gets the plain title.
  return title;
}

}  // namespace korvelin::circuit
