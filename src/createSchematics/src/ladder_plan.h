#pragma once
// What an LC ladder drawing shows, independent of the schematic format: the
// source and load resistances and the ladder's arms in order, each arm a
// shunt arm (to ground) or a series arm (in the signal line) with its parts,
// designators and value texts. Both ladder drawings are built from it.
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::ladder {

enum class Arm { shunt, series };

struct ArmPart {
  std::string name;   // designator: C1, L1, C2, ...
  std::string value;  // the value text as the table holds it
};

// One arm. A band-stop arm holds two parts, its capacitor first: in series
// to ground in a shunt arm, in parallel in the line in a series arm.
struct LadderArm {
  Arm arm = Arm::shunt;
  std::vector<ArmPart> parts;
};

struct LadderPlan {
  std::string source;  // entry 0 of the first ladder
  std::string load;    // last entry of the first ladder
  std::vector<LadderArm> arms;
};

// Position k of a ladder (k = 1 ... order) is drawn as arm k of its run:
//   lp: shunt C, series L, ...         (one ladder)
//   hp: shunt L, series C, ...         (one ladder)
//   bp: the lowpass run, then the highpass run, in one line
//   bs: per position, the lowpass ladder's capacitor with the highpass
//       ladder's inductor in a shunt arm, the lowpass inductor with the
//       highpass capacitor in a series arm.
// Designators count per letter in drawing order. Throws std::exception for
// an unknown class, an order below 1, or a table too short for the order.
LadderPlan ladderPlan(const std::string& fclass, const TextTable& values, int order);

}  // namespace korvelin::ladder
