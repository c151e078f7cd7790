#include "createSchematics/detail/spice_deck.h"

#include <algorithm>
#include <stdexcept>

#include "ac_directive.h"
#include "opamp_model.h"

namespace korvelin::netlist {
namespace {

using circuit::Kind;

std::string node(const std::string& net) { return net == circuit::kGround ? "0" : net; }

std::string nodes(const circuit::Part& part) {
  std::string text;
  for (const auto& net : part.nodes) text += " " + node(net);
  return text;
}

// One element line; op-amps are instances of the subcircuit, so their
// names take the X that SPICE gives instances.
std::string elementLine(const circuit::Part& part) {
  switch (part.kind) {
    case Kind::resistor:
    case Kind::capacitor:
    case Kind::inductor:
      return part.name + nodes(part) + " " + spiceValue(part.value) + "\n";
    case Kind::opAmp:
      return "X" + part.name + nodes(part) + " " + part.value + "\n";
    case Kind::source:
      return part.name + nodes(part) + " " + part.value + "\n";
  }
  throw std::logic_error("a part of an unknown kind");
}

bool usesOpAmps(const circuit::Circuit& c) {
  return std::any_of(c.parts.begin(), c.parts.end(),
                     [](const circuit::Part& p) { return p.kind == Kind::opAmp; });
}

// The op-amp subcircuit the deck defines, which every op-amp must name.
std::string opAmpModel(const circuit::Circuit& c, const std::optional<OpAmp>& opAmp) {
  const std::string name = opAmpModelName(opAmp);
  for (const auto& part : c.parts)
    if (part.kind == Kind::opAmp && part.value != name)
      throw std::invalid_argument(part.name + " names the model " + part.value + ", not " + name);
  return std::string("* The ") + (opAmp ? "one-pole" : "ideal") + " op-amp of " +
         opAmpModelFile(opAmp) + "\n" + opAmpModelText(opAmp) + "\n";
}

// A single supply's circuit rests on its mid-supply reference. The ideal
// op-amps' open-loop gain of 1e10 leaves the rest voltages of an integrator
// loop (notch and band-pass stages) to the solver's rounding, a few
// millivolts off with the default pivoting; the strictest pivoting keeps
// them within a fraction of a millivolt and moves no AC result.
bool restsOnReference(const circuit::Circuit& c) {
  return std::any_of(c.parts.begin(), c.parts.end(), [](const circuit::Part& p) {
    return std::find(p.nodes.begin(), p.nodes.end(), circuit::kReference) != p.nodes.end();
  });
}

std::string sweep(const DeckInfo& info) { return acSweep(info.lowestHz, info.highestHz) + "\n"; }

// A title line is read as the title whatever it holds, but a line end in it
// would start the circuit.
std::string titleLine(std::string title) {
  std::replace_if(title.begin(), title.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return title + "\n";
}

}  // namespace

std::string spiceDeck(const circuit::Circuit& c, const DeckInfo& info) {
  std::string deck = titleLine(info.title);
  deck += "* The filter, its AC source of 1 V on " + c.input + " and the output " + c.output +
          "; run it with: ngspice -b <this file>\n";
  if (usesOpAmps(c)) deck += opAmpModel(c, info.opAmp);
  for (const auto& source : c.sources) deck += elementLine(source);
  for (const auto& part : c.parts) deck += elementLine(part);
  if (restsOnReference(c)) deck += ".options pivrel=1\n";
  deck += sweep(info);
  deck += ".control\nset nobreak\nrun\nprint vdb(" + node(c.output) + ")\nquit\n.endc\n.end\n";
  return deck;
}

}  // namespace korvelin::netlist
