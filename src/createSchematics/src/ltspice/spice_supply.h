#pragma once
// A single supply on the LTspice sheet: the sources the circuit description
// gives in the place of the template's, and the mid-supply reference and
// coupling network drawn as one block left of the stages, below the sources.
#include <string>
#include <vector>

#include "createSchematics/circuit.h"
#include "korvelin/model.h"

namespace korvelin::spice {

// `sheet` with the template's sources (symbols "voltage" and the flags on
// their pins) replaced by `sources`, side by side where the template has
// its own: source k at x = -896 + 192 k, its + pin on a flag naming its
// first node, its - pin on ground. A sheet without sources stays as it is.
// Throws std::exception for a source that is not against ground.
std::string withSources(const std::string& sheet, const std::vector<circuit::Part>& sources);

// The records of the parts `circuit` (described with `supply`) has outside
// its stages, the single supply's network (circuit::supplyParts; none for a
// dual supply): the divider, its decoupling capacitor and buffer in one
// row, the input and output coupling below them. Throws std::exception for
// such a part the block has no place for, or a record that cannot be written.
std::string supplyBlock(const circuit::Circuit& circuit, const SupplyNetwork& supply);

}  // namespace korvelin::spice
