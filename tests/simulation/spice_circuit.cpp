#include "spice_circuit.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "asc_netlist.h"
#include "kicad_netlist.h"
#include "kicad_sch_reader.h"
#include "spice_value.h"

namespace simulation {
namespace {

namespace kicad = korvelin::testing::kicad;

std::string join(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& w : words) line += (line.empty() ? "" : " ") + w;
  return line;
}

// ---- KiCad ----------------------------------------------------------------

std::string kicadNode(const kicad::Netlist& netlist, std::size_t net, const std::string& prefix) {
  return netlist.nets().at(net).names.count("GND") ? "0" : prefix + "n" + std::to_string(net);
}

std::string field(const kicad::Component& c, const std::string& name) {
  const auto at = c.namedFields.find(name);
  return at == c.namedFields.end() ? std::string() : at->second;
}

// The value a simulation of the sheet uses: the Spice_Model field; a shown
// value that differs from it would mislead whoever reads the sheet.
std::string passiveValue(const kicad::Component& c) {
  const std::string model = field(c, "Spice_Model");
  if (model.empty()) return spiceValue(c.value);
  if (model != c.value)
    throw std::runtime_error(c.reference + " shows \"" + c.value + "\" but simulates \"" + model +
                             "\"");
  return spiceValue(model);
}

// An op-amp as KiCad 6's simulator writes it: its nodes as the exporter
// takes the part's pins (all units of a package, by number or by its
// Spice_Node_Sequence), then the subcircuit its Spice_Model names.
bool isOpAmp(const kicad::Component& c) {
  return c.library + ":" + c.symbol == "Simulation_SPICE:OPAMP" ||
         c.library == "Amplifier_Operational";
}

std::string kicadLine(const kicad::Netlist& netlist, const kicad::SpiceItem& item,
                      const std::string& prefix) {
  const auto& c = netlist.sheet().components[item.component];
  const auto node = [&](const std::string& pin) {
    return kicadNode(netlist, netlist.netOf(c.reference, pin), prefix);
  };
  const std::string name = prefix + c.reference;
  const std::string kind = c.library + ":" + c.symbol;
  if (kind == "Device:R" || kind == "Device:C" || kind == "Device:L")
    return join({c.symbol + name, node("1"), node("2"), passiveValue(c)});
  // The sources: the AC input and, on active designs, the two supplies.
  if (kind == "Simulation_SPICE:VSIN" || kind == "Simulation_SPICE:VDC")
    return join({"V" + name, node("1"), node("2"), field(c, "Spice_Model")});
  if (isOpAmp(c) && field(c, "Spice_Primitive") == "X") {
    std::vector<std::string> words{"X" + name};
    for (const auto net : item.nets) words.push_back(kicadNode(netlist, net, prefix));
    words.push_back(field(c, "Spice_Model"));
    return join(words);
  }
  throw std::runtime_error("no simulation model for " + kind + " " + c.reference);
}

// ---- LTspice --------------------------------------------------------------

const std::map<std::string, std::pair<std::string, std::vector<std::string>>> kAscParts = {
    {"res", {"R", {"1", "2"}}},
    {"cap", {"C", {"1", "2"}}},
    {"ind", {"L", {"1", "2"}}},
    {"voltage", {"V", {"+", "-"}}},
    {"Opamps\\UniversalOpamp2", {"X", {"In+", "In-", "Out", "V+", "V-"}}},
    {"Opamps\\opamp2", {"X", {"In+", "In-", "V+", "V-", "Out"}}},
};

constexpr const char* kGenericOpAmp = "Opamps\\opamp2";

std::string ascNode(const korvelin::testing::AscSchematic& s, int net, const std::string& prefix) {
  const auto& names = s.nets.at(static_cast<std::size_t>(net)).names;
  for (const auto& n : names)
    if (n == "0") return "0";
  return prefix + "n" + std::to_string(net);
}

std::string ascLine(const korvelin::testing::AscSchematic& s,
                    const korvelin::testing::AscComponent& c, const std::string& prefix) {
  const auto part = kAscParts.find(c.symbol);
  if (part == kAscParts.end())
    throw std::runtime_error("no simulation model for " + c.symbol + " " + c.name);
  const auto& [letter, roles] = part->second;
  std::vector<std::string> words{letter + prefix + c.name};
  for (const auto& role : roles) words.push_back(ascNode(s, c.netOf(role), prefix));
  if (letter == "X")
    words.push_back(c.symbol == kGenericOpAmp ? c.value : kLtspiceOpAmp);
  else if (letter == "V")
    words.push_back(c.value);
  else
    words.push_back(spiceValue(c.value));
  return join(words);
}

// The directives of the sheet that define subcircuits, line by line.
std::vector<std::string> definedModels(const korvelin::testing::AscSchematic& s) {
  std::vector<std::string> lines;
  for (const auto& directive : s.directives) {
    std::string upper = directive;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find(".SUBCKT") == std::string::npos) continue;
    std::istringstream in(directive);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

kicad::Netlist kicadNetlist(const std::filesystem::path& sch) {
  if (sch.extension() != ".kicad_sch") return kicad::readNetlistFile(sch.string());
  std::ifstream in(sch, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + sch.string());
  return kicad::Netlist(kicad::readSexprSheet(std::string(std::istreambuf_iterator<char>(in), {})));
}

}  // namespace

SpiceCircuit kicadCircuit(const std::filesystem::path& sch, const std::string& prefix,
                          const std::string& outputNet) {
  const auto netlist = kicadNetlist(sch);
  SpiceCircuit circuit;
  for (const auto& item : netlist.spiceItems()) {
    const auto& c = netlist.sheet().components[item.component];
    circuit.lines.push_back(kicadLine(netlist, item, prefix));
    const std::string library = field(c, "Spice_Lib_File");
    if (library.empty()) continue;
    const std::string path = (sch.parent_path() / library).string();
    if (std::find(circuit.libraries.begin(), circuit.libraries.end(), path) == circuit.libraries.end())
      circuit.libraries.push_back(path);
  }
  const auto out = netlist.netNamed(outputNet);
  if (!out) throw std::runtime_error(sch.string() + " has no net " + outputNet);
  circuit.output = kicadNode(netlist, *out, prefix);
  return circuit;
}

SpiceCircuit ltspiceCircuit(const std::filesystem::path& asc, const std::string& prefix,
                            const std::string& outputNet) {
  const auto schematic = korvelin::testing::readAscFile(asc);
  SpiceCircuit circuit;
  for (const auto& c : schematic.components) circuit.lines.push_back(ascLine(schematic, c, prefix));
  circuit.models = definedModels(schematic);
  const auto out = schematic.netNamed(outputNet);
  if (!out) throw std::runtime_error(asc.string() + " has no net " + outputNet);
  circuit.output = ascNode(schematic, *out, prefix);
  return circuit;
}

std::vector<std::string> ltspiceOpAmpModel() {
  return {std::string(".subckt ") + kLtspiceOpAmp + " inp inn out vp vn",
          "G1 0 out inp inn 1e10", "R1 out 0 1", ".ends"};
}

}  // namespace simulation
