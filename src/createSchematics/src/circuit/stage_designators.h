#pragma once
// The designators of one active stage, worked out from the drawing call that
// draws it: every schematic format and the circuit description name a
// stage's parts through this one rule.
#include <string>
#include <vector>

#include "createSchematics/detail/drawing_plan.h"

namespace korvelin::circuit {

// `parts` in the order of the stage's table row (the stage index not
// counted), `amps` in the order of the stage's op-amps.
struct StageDesignators {
  std::vector<std::string> parts;
  std::vector<std::string> amps;
};

// For a KiCad or LTspice call of an active, notch or summing stage of a
// design with topology `arch`; the two plans give a stage the same
// numbering. Throws std::exception for a ladder call or an unknown code.
StageDesignators stageDesignators(const detail::DrawingCall& call, const std::string& arch);

}  // namespace korvelin::circuit
