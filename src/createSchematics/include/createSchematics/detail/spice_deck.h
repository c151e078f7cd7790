#pragma once
// The plain SPICE netlist (.cir): a whole ngspice deck written from a
// design's circuit description, with every value as simulators read it.
#include <optional>
#include <string>

#include "createSchematics/circuit.h"

namespace korvelin::netlist {

struct DeckInfo {
  std::string title;    // the deck's first line (line ends become spaces)
  double lowestHz = 0;  // the lowest and highest design frequency
  double highestHz = 0;
  std::optional<OpAmp> opAmp{};  // the op-amp of the design; none for an ideal one
};

// The deck: its title, the op-amp subcircuit (where op-amps are used: the
// ideal one, or the one-pole model of `info.opAmp`, which every op-amp of
// the circuit must name), the sources, the filter, an AC sweep of 100 points per decade from
// a hundredth of the lowest to a hundred times the highest design
// frequency, and a control block that runs it, prints the output in dB and
// quits, so that "ngspice -b" runs it as it is. Ground is node 0; op-amp U3
// is the subcircuit instance XU3. Throws std::invalid_argument for
// frequencies that give no sweep or an op-amp that names another model.
std::string spiceDeck(const circuit::Circuit& circuit, const DeckInfo& info);

// `text` (a table value such as "4.7n", "100.0µ", "2.5a") with the micro
// sign written "u", and a prefix beyond femto or tera, which ngspice and
// LTspice do not read, written as an exponent ("2.5e-18"). Other texts come
// back unchanged.
std::string spiceValue(std::string text);

}  // namespace korvelin::netlist
