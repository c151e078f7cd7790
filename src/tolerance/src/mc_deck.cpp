// The Monte-Carlo deck: the engine's netlist with a control loop that draws
// the parts with ngspice's own random functions (sunif: uniform in [-1, 1];
// sgauss: normal of deviation 1), so that the simulator's spread can be held
// against the one computed here.
#include <cstdio>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "Backend/notation.h"
#include "tolerance/tolerance.h"

namespace korvelin::tolerance {
namespace {

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The line of a function that draws a part of one kind around its nominal.
std::string drawFunction(char kind, double pct, Distribution distribution) {
  const std::string spread = distribution == Distribution::uniform
                                 ? number(pct / 100) + " * sunif(0)"
                                 : number(pct / 100 / 3) + " * sgauss(0)";
  return std::string("define tol") + kind + "(nom) (nom + nom * " + spread + ")\n";
}

struct Part {
  std::string name;
  char kind;
  double value;
};

// The circuit's parts outside the subcircuits, and the circuit's lines
// without the sweep and the control block.
struct Circuit {
  std::string lines;
  std::vector<Part> parts;
  std::string output;
};

Circuit circuitOf(const std::string& netlist) {
  Circuit c;
  std::smatch printed;
  if (!std::regex_search(netlist, printed, std::regex(R"(print vdb\((\w+)\))")))
    throw std::invalid_argument("the netlist prints no output");
  c.output = printed[1];
  std::istringstream in(netlist);
  bool model = false, control = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".SUBCKT", 0) == 0) model = true;
    if (line.rfind(".control", 0) == 0) control = true;
    const bool skip = control || line.rfind(".ac ", 0) == 0 || line.rfind(".end", 0) == 0;
    if (!model && !control && !line.empty() && std::string("RCL").find(line[0]) != std::string::npos) {
      std::istringstream fields(line);
      std::string name, a, b, value;
      fields >> name >> a >> b >> value;
      const auto v = cEEn(value);
      if (!v) throw std::invalid_argument("a part without a value: " + line);
      c.parts.push_back({name, line[0], *v});
    }
    if (!skip || model) c.lines += line + "\n";
    if (line.rfind(".ends", 0) == 0) model = false;
    if (line.rfind(".endc", 0) == 0) control = false;
  }
  return c;
}

}  // namespace

std::string monteCarloDeck(const std::string& netlist, const Settings& s, double lowHz, double highHz) {
  const Circuit c = circuitOf(netlist);
  std::string deck = c.lines;
  deck += "* Monte-Carlo: R " + number(s.resistorPct) + " %, C " + number(s.capacitorPct) +
          " %, L " + number(s.inductorPct) + " %, " +
          (s.distribution == Distribution::uniform ? "uniform" : "gaussian (tolerance at 3 sigma)") +
          ", " + std::to_string(s.runs) + " runs. Each run prints: mc <dB at " + number(lowHz) +
          (highHz > lowHz ? " Hz> <dB between> <dB at " + number(highHz) + " Hz>\n" : " Hz>\n");
  deck += ".control\nset nobreak\n";
  // ngspice takes a seed of at most 31 bits.
  deck += "set rndseed=" + std::to_string(s.seed % 2147483647u + 1) + "\n";
  deck += drawFunction('R', s.resistorPct, s.distribution);
  deck += drawFunction('C', s.capacitorPct, s.distribution);
  deck += drawFunction('L', s.inductorPct, s.distribution);
  deck += "repeat " + std::to_string(s.runs) + "\n";
  for (const auto& p : c.parts) deck += "  alter " + p.name + " = tol" + p.kind + "(" + number(p.value) + ")\n";
  // One point at a cutoff; three across a band, so that both corners are met
  // exactly (a sweep of two points gives one).
  const bool single = !(highHz > lowHz);
  deck += std::string("  ac lin ") + (single ? "1 " : "3 ") + number(lowHz) + " " +
          number(single ? lowHz : highHz) + "\n";
  deck += "  let mag = vdb(" + c.output + ")\n";
  deck += "  echo \"mc $&mag\"\n";
  deck += "  destroy all\nend\nquit\n.endc\n.end\n";
  return deck;
}

}  // namespace korvelin::tolerance
