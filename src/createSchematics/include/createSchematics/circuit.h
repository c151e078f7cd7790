#pragma once
// A design's circuit independent of any drawing: every part with its
// designator, kind, value text and nodes (named nets), the sources, and the
// input and output nets. The netlist is written from it, and tests compare
// what each drawing reads back as with it.
//
// Designators and net names follow the KiCad legacy drawing: stage outputs
// "OutStage<n>", the input "SignalIn", a ladder's output "SignalOut", the
// supplies "V+" and "V-", ground "GND"; a node inside stage n is
// "S<n>_<node>", a ladder's line nodes "N<k>" and the middle of a band arm
// "M<k>".
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::circuit {

enum class Kind { resistor, capacitor, inductor, opAmp, source };

inline constexpr const char* kGround = "GND";
inline constexpr const char* kInput = "SignalIn";
inline constexpr const char* kSupplyPlus = "V+";
inline constexpr const char* kSupplyMinus = "V-";
// The subcircuit every op-amp is an instance of (idealOpAmp.lib).
inline constexpr const char* kOpAmpModel = "idealOpAmp";

struct Part {
  std::string name;  // designator: R12, C3, L1, U2, V1
  Kind kind = Kind::resistor;
  // A two-pin part's value text as the table holds it; an op-amp's model
  // name; a source's SPICE text ("DC 0 AC 1", "DC 15").
  std::string value;
  // Two-pin parts: their two nodes (either way round); op-amps: in+, in-,
  // out, V+, V-; sources: + then -.
  std::vector<std::string> nodes;
  friend bool operator==(const Part&, const Part&) = default;
};

struct Circuit {
  std::vector<Part> parts;    // the filter, in drawing order
  std::vector<Part> sources;  // the AC input source; the supplies of active designs
  std::string input = kInput;
  std::string output;
};

// The circuit of a design with topology `arch` (sk, mfb, lum), class
// `fclass` (lp, hp, bp, bs) and response `ftype`, from its value table.
// Throws std::exception for an unknown code or a table too short for the
// order.
Circuit describeCircuit(const std::string& arch, const std::string& fclass,
                        const TextTable& values, int order, const std::string& ftype);

}  // namespace korvelin::circuit
