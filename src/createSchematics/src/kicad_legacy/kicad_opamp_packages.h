#pragma once
// The op-amps of a KiCad schematic as parts a board can take. The stage
// drawings place KiCad's simulation op-amp, whose pin numbers match no
// package; this pass turns every one of them into an op-amp of KiCad's own
// library with the standard 8-pin pinout, keeping its place and wiring.
#include <string>

#include "korvelin/model.h"

namespace korvelin::kicad {

// The library symbols of the two packages, and the pins of the single
// op-amp in the order of the model's nodes (in+ in- out v+ v-) for KiCad's
// simulator, which otherwise takes a symbol's pins by number.
inline constexpr const char* kSingleOpAmpSymbol = "Amplifier_Operational:OP1177AR";
inline constexpr const char* kDualOpAmpSymbol = "Amplifier_Operational:LM2904";
inline constexpr const char* kSingleNodeSequence = "3 2 6 7 4";
inline constexpr const char* kNodeSequenceField = "Spice_Node_Sequence";

// `sheet`, a whole legacy schematic whose op-amps are drawn as
// Simulation_SPICE:OPAMP with their supply pins on "V+"/"V-" labels, with
// every op-amp in a package:
//  - single: each op-amp an OP1177AR in its place, its Spice_Node_Sequence
//    naming pins 3 2 6 7 4;
//  - dual: the op-amps, in the order of their designators, two to an LM2904
//    (units A and B, one reference U1, U2, ...), with no supply pins: their
//    "V+"/"V-" labels go. Each package's power unit stands in rows below
//    the drawing, as wide as the drawing, with its pins on "V+" and "V-"
//    (the paper is chosen afterwards, for the drawing with its rows); with an odd op-amp count,
//    the last package's unit B stands there too as a follower with its +
//    input on ground. Every unit names `dualModel` (two op-amps, nodes in
//    the package's pin order) as its Spice_Model.
// A sheet without op-amps comes back as it is. Throws std::logic_error where
// an op-amp's supply pin has no label on it.
std::string withOpAmpPackages(const std::string& sheet, OpAmpPackage package,
                              const std::string& dualModel);

}  // namespace korvelin::kicad
