#pragma once
// Every stage kind as a nodal circuit: parts between nodes and op-amps, as
// data. Node 0 is ground, node 1 the stage input; values are read from the
// stage's StageValues by position (the orders of Backend/stage_values.h).
#include <cstddef>
#include <vector>

#include "opamp/opamp.h"

namespace korvelin::opamp {

struct CircuitPart {
  int a = 0, b = 0;       // the nodes it joins
  std::size_t value = 0;  // its position in the StageValues
  bool capacitor = false;
};

struct CircuitAmp {
  int plus = 0, minus = 0, out = 0;
};

struct StageNetwork {
  int nodes = 0;   // ground and input included
  int output = 0;  // the stage output node
  std::vector<CircuitPart> parts;
  std::vector<CircuitAmp> amps;
};

// The summing stage has two inputs and no network here (see summingLoss).
const StageNetwork& stageNetwork(StageCircuit kind);
// The network of a row of `values` values (its stage index included): a
// Sallen-Key or first-order row with gain parts is its gain form.
const StageNetwork& stageNetwork(StageCircuit kind, std::size_t values);

}  // namespace korvelin::opamp
