#pragma once
// Compares two circuits as circuits: the same parts with the same values,
// joined the same way, whatever the nets are called. One side is the
// design's circuit description, the other what a written file reads back as.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "createSchematics/circuit.h"
#include "kicad_netlist.h"
#include "asc_netlist.h"

namespace korvelin::testing {

struct MatchPart {
  std::string name;   // designator
  char kind = 'R';    // R C L U V
  std::string value;  // compared as written ("µ" read as "u"); sources carry none
  std::vector<std::string> nets;  // two-pin parts either way round; op-amps +, -, out, V+, V-
};

struct MatchCircuit {
  std::vector<MatchPart> parts;
  // Nets known on both sides by these names (ground "GND", the input, the
  // supplies, the output): they must correspond.
  std::map<std::string, std::string> anchors;  // anchor name -> net
};

struct MatchRules {
  bool sameNames = false;  // designators must agree too
};

// No result when every part of `expected` has its own counterpart in
// `actual` (and none is left over), of its kind and value, whose nets map
// one to one onto the expected nets with the anchors in place; otherwise
// what did not fit.
std::optional<std::string> circuitMismatch(const MatchCircuit& expected, const MatchCircuit& actual,
                                           const MatchRules& rules);

// The description as a circuit to match; anchors: GND, the input, the
// output as "Out", and the supplies where its op-amps use them.
MatchCircuit fromDescription(const circuit::Circuit& description);

// A KiCad legacy read-back: R, C, L, op-amps and sources; power symbols
// name nets only. `output` names the output net.
MatchCircuit fromKicad(const kicad::Netlist& netlist, const std::string& output);

// An LTspice read-back (ground is net "0").
MatchCircuit fromAsc(const AscSchematic& schematic, const std::string& output);

// Drops sources whose nets reach no part but sources (the supplies a
// drawing may carry for no op-amp).
MatchCircuit withoutIdleSources(MatchCircuit circuit);

}  // namespace korvelin::testing
