#pragma once
// The single supply on a KiCad schematic: the reference network and the
// coupling parts drawn as a block beside the sources, the op-amps' negative
// supply pins put on ground, and the stages fed from behind the input
// coupling capacitor.
#include <string>

#include "korvelin/model.h"

namespace korvelin::kicad {

// The records of the parts a single supply adds (circuit::supplyParts, none
// for a dual supply), in a block whose left edge is x = `x`, from y = 1500
// down to 4750: the divider RR1/RR2 from "V+" with CR1 at its tap, the
// follower UR1 from the tap ("VMID") to "VREF" when buffered, else the tap
// labelled "VREF"; when coupled, CC1 from "SignalIn" to "BiasIn" with RB1 to
// "VREF", and CC2 from the filter's output `output` to "SignalOut" with RL1
// to ground. Its op-amp's supply pins carry "V+" and "V-" labels like the
// stages'. Throws when a record fails.
std::string supplyNetworkRecords(int x, const SupplyNetwork& supply, const std::string& output);

// `sheet` (a whole legacy schematic) with every "V-" label replaced by a
// ground at its point, turned to point away from the pin it stands on.
std::string withGroundedNegativeSupply(const std::string& sheet);

// `stages` (stage drawings) with their "SignalIn" labels naming "BiasIn".
std::string withBiasedInput(std::string stages);

}  // namespace korvelin::kicad
