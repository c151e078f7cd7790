#include "createSchematics/circuit.h"

namespace korvelin::circuit {

std::string stageTitle(int row, StageRole role) {
  const std::string title = "Stage " + std::to_string(stageNumber(row));
  switch (role) {
    case StageRole::section: return title;
    case StageRole::firstOrder: return title + " (first order)";
    case StageRole::lowpassHalf: return title + " (lowpass)";
    case StageRole::highpassHalf: return title + " (highpass)";
    case StageRole::summing: return title + " (summing)";
  }
  return title;
}

}  // namespace korvelin::circuit
