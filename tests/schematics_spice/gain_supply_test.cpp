// Designs with a pass-band gain and on a single supply, written by the engine
// as LTspice schematics and read back: the drawing is the design's circuit
// description part for part (the gain parts, the reference, the supply's
// network and sources included), it is tidy, and ngspice finds the written
// sheet's pass band at the gain and every op-amp output at mid-supply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <regex>
#include <sstream>

#include "Backend/Backend.h"
#include "asc_netlist.h"
#include "circuit_match.h"
#include "createSchematics/circuit.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "spice_circuit.h"
#include "written_designs.h"

namespace {

using korvelin::DesignRequest;
using korvelin::SupplyKind;
using korvelin::testing::AscComponent;
using korvelin::testing::AscPoint;
using korvelin::testing::AscSchematic;

struct Design {
  int fclass;  // 0 lp, 1 hp, 2 bp, 3 bs
  int ftopo;   // 0 sk, 1 mfb
  int order;
  const char* gain;  // dB
  bool single;
  int ftype = 0;  // 0 Butterworth, 3 Chebyshev II (notch stages)
  bool sections = false;
};

std::string nameOf(const Design& d) {
  const auto& dict = korvelin::getDict();
  std::string gain = d.gain;
  if (gain.front() == '-') gain = "minus" + gain.substr(1);
  return dict.fclass.at(d.fclass) + "_" + dict.topology.at(d.ftopo) + "_" + dict.type.at(d.ftype) +
         "_order" + std::to_string(d.order) + "_gain" + gain + (d.single ? "_single" : "_dual") +
         (d.sections ? "_sections" : "");
}

void PrintTo(const Design& d, std::ostream* os) { *os << nameOf(d); }

// Both topologies, every class, odd and even orders, amplifying and
// attenuating stages on either supply, notch stages, and band designs
// realised as band sections. Among them every gain form of the Sallen-Key
// and first-order stages: amplifying Sallen-Key lowpass (lp 5, 20 dB) and
// highpass (hp 5, 6 dB), first-order lowpass and highpass (order 1);
// attenuating Sallen-Key lowpass (lp 4, -6 dB) and highpass (hp 4, -6 dB),
// first-order lowpass (lp 3) and highpass (mfb hp 3).
std::vector<Design> designTable() {
  return {
      {0, 0, 5, "20", true},      {0, 0, 4, "-6", false},    {0, 0, 3, "-6", true},
      {0, 0, 4, "0", true},       {1, 0, 5, "6", true},      {1, 0, 4, "-6", true},
      {1, 0, 3, "20", false},     {0, 1, 5, "20", true},     {1, 1, 3, "-6", true},
      {0, 1, 4, "6", false},      {1, 1, 6, "20", true},     {2, 0, 4, "20", true},
      {2, 1, 6, "-6", true},      {2, 0, 6, "-6", false},    {3, 0, 4, "6", true},
      {3, 1, 4, "20", false},     {3, 0, 6, "6", true, 3},   {0, 1, 5, "-6", true, 3},
      {2, 0, 4, "20", true, 0, true},  {2, 1, 6, "6", false, 0, true},
      {3, 1, 4, "-6", true, 0, true},  {3, 0, 4, "20", true, 3, true},
      // A lone first-order stage takes the whole gain.
      {0, 0, 1, "20", true},      {1, 1, 1, "6", false},
  };
}

DesignRequest requestFor(const Design& d, const std::string& folder) {
  auto r = korvelin::testing::requestOf(
      d.fclass, d.ftype, d.ftopo, d.order,
      d.sections ? korvelin::BandForm::sections : korvelin::BandForm::halves);
  r.ucorner = "4k";
  r.gain = d.gain;
  r.supply = d.single ? SupplyKind::single : SupplyKind::dual;
  r.vsupply = "3.3";
  r.spice = true;
  r.tpath = folder;
  r.tname = "F";
  return r;
}

// ---- tidiness: where a symbol's body lies, and what may not cross ----

struct Box {
  int x0, y0, x1, y1;  // x0 < x1, y0 < y1
};

AscPoint turned(AscPoint p, const std::string& orientation) {
  return orientation == "R90" ? AscPoint{-p.y, p.x} : p;
}

// The body of a symbol without its leads: a resistor's zigzag, a
// capacitor's plates, an op-amp's triangle, a source's circle.
Box bodyOf(const AscComponent& c) {
  Box b{0, 0, 0, 0};
  if (c.symbol == "res") b = {0, 32, 32, 80};
  else if (c.symbol == "cap") b = {0, 16, 32, 48};
  else if (c.symbol == "voltage") b = {-32, 32, 32, 80};
  else b = {-32, -32, 32, 32};  // an op-amp, drawn upright
  const AscPoint p = turned({b.x0, b.y0}, c.orientation);
  const AscPoint q = turned({b.x1, b.y1}, c.orientation);
  return {c.anchor.x + std::min(p.x, q.x), c.anchor.y + std::min(p.y, q.y),
          c.anchor.x + std::max(p.x, q.x), c.anchor.y + std::max(p.y, q.y)};
}

bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

Box boxOf(const korvelin::testing::AscWire& w) {
  return {std::min(w.from.x, w.to.x), std::min(w.from.y, w.to.y), std::max(w.from.x, w.to.x),
          std::max(w.from.y, w.to.y)};
}

// A wire's span without its ends.
bool insideWire(AscPoint p, const korvelin::testing::AscWire& w) {
  const Box b = boxOf(w);
  const bool onLine = (b.x0 == b.x1 && p.x == b.x0 && b.y0 < p.y && p.y < b.y1) ||
                      (b.y0 == b.y1 && p.y == b.y0 && b.x0 < p.x && p.x < b.x1);
  return onLine;
}

// Wires that cross or run along each other without meeting at an end.
bool crossing(const korvelin::testing::AscWire& a, const korvelin::testing::AscWire& b) {
  const Box p = boxOf(a), q = boxOf(b);
  const bool aFlat = p.y0 == p.y1, bFlat = q.y0 == q.y1;
  if (aFlat != bFlat) {
    const Box& flat = aFlat ? p : q;
    const Box& upright = aFlat ? q : p;
    return flat.x0 < upright.x0 && upright.x0 < flat.x1 && upright.y0 < flat.y0 &&
           flat.y0 < upright.y1;
  }
  if (aFlat) return p.y0 == q.y0 && std::max(p.x0, q.x0) < std::min(p.x1, q.x1);
  return p.x0 == q.x0 && std::max(p.y0, q.y0) < std::min(p.y1, q.y1);
}

// The stage cells: 848 by 496, the first from (-288, -112).
Box cellAround(const Box& b) {
  const auto floorDiv = [](int a, int n) { return a >= 0 ? a / n : -((-a + n - 1) / n); };
  const int col = floorDiv(b.x0 + 288, 848), row = floorDiv(b.y0 + 112, 496);
  return {col * 848 - 288, row * 496 - 112, col * 848 + 560, row * 496 + 384};
}

std::vector<std::string> untidiness(const AscSchematic& s) {
  std::vector<std::string> found;
  const auto& parts = s.components;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Box bi = bodyOf(parts[i]);
    for (std::size_t j = i + 1; j < parts.size(); ++j)
      if (overlap(bi, bodyOf(parts[j]))) found.push_back(parts[i].name + " overlaps " + parts[j].name);
    for (const auto& w : s.wires) {
      const Box wb = boxOf(w);
      // A wire is a zero-width box: it runs through a body when it enters its inside.
      const bool through = wb.x0 < bi.x1 && bi.x0 < wb.x1 + (wb.x0 == wb.x1) &&
                           wb.y0 < bi.y1 && bi.y0 < wb.y1 + (wb.y0 == wb.y1) &&
                           (wb.x0 == wb.x1 ? bi.x0 < wb.x0 && wb.x0 < bi.x1
                                           : bi.y0 < wb.y0 && wb.y0 < bi.y1);
      if (through)
        found.push_back("a wire from " + std::to_string(w.from.x) + "," + std::to_string(w.from.y) +
                        " runs through " + parts[i].name);
      for (const auto& pin : parts[i].pins)
        if (insideWire(pin.at, w))
          found.push_back(parts[i].name + " pin " + pin.role + " lies inside a wire");
    }
    // A stage's part stays in its cell (the sources and the supply's block
    // lie left of the first column).
    if (bi.x0 >= -288) {
      const Box cell = cellAround(bi);
      if (bi.x1 > cell.x1 || bi.y1 > cell.y1) found.push_back(parts[i].name + " leaves its cell");
    }
  }
  for (std::size_t i = 0; i < s.wires.size(); ++i)
    for (std::size_t j = i + 1; j < s.wires.size(); ++j)
      if (crossing(s.wires[i], s.wires[j]))
        found.push_back("wires cross at " + std::to_string(s.wires[i].from.x) + "," +
                        std::to_string(s.wires[i].from.y) + " and " +
                        std::to_string(s.wires[j].from.x) + "," +
                        std::to_string(s.wires[j].from.y));
  return found;
}

// The design's outcome and circuit description, its files written.
struct Written {
  korvelin::DesignOutcome outcome;
  korvelin::circuit::Circuit description;
};

Written write(const Design& d, const std::string& folder) {
  const auto request = requestFor(d, folder);
  Written w{korvelin::designValues(request), {}};
  if (w.outcome.table.empty()) return w;
  const auto& dict = korvelin::getDict();
  w.description = korvelin::circuit::describeCircuit(
      dict.topology.at(d.ftopo), dict.fclass.at(d.fclass), w.outcome.table, d.order,
      dict.type.at(d.ftype), korvelin::bandStages(request), w.outcome.supply);
  std::ostringstream quiet;  // the engine dumps tables on standard output
  auto* console = std::cout.rdbuf(quiet.rdbuf());
  korvelin::netlists(request);
  std::cout.rdbuf(console);
  return w;
}

class GainSupplyDrawing : public ::testing::TestWithParam<Design> {
 protected:
  void SetUp() override {
    const Design& d = GetParam();
    const auto written = write(d, folder.str());
    ASSERT_FALSE(written.outcome.table.empty()) << written.outcome.answer.message;
    ASSERT_EQ(written.outcome.supply.single(), d.single);
    description = written.description;
    sheet = korvelin::testing::readAscFile(folder.path() / "F.asc");
  }

  schematics_test::ScratchFolder folder;
  korvelin::circuit::Circuit description;
  AscSchematic sheet;
};

TEST_P(GainSupplyDrawing, IsTheDescribedCircuit) {
  using namespace korvelin::testing;
  const auto mismatch = circuitMismatch(fromDescription(description),
                                        fromAsc(sheet, description.output), {.sameNames = true});
  EXPECT_FALSE(mismatch) << *mismatch;
}

// A source's DC and AC voltages from its SPICE text: "DC 1.65 AC 1",
// "AC 1" (no DC), "15" (DC alone).
std::string voltages(const std::string& text) {
  std::istringstream words(text);
  double dc = 0, ac = 0;
  for (std::string word; words >> word;) {
    if (word == "DC") words >> dc;
    else if (word == "AC") words >> ac;
    else dc = std::stod(word);
  }
  std::ostringstream out;
  out << "DC " << dc << " AC " << ac;
  return out.str();
}

TEST_P(GainSupplyDrawing, SourcesAreTheDescribedOnes) {
  // The match leaves the sources' texts to this check; the template's dual
  // supply words them its own way.
  std::vector<std::string> drawn, described;
  for (const auto* v : sheet.ofKind('V')) drawn.push_back(v->name + " " + voltages(v->value));
  for (const auto& v : description.sources) described.push_back(v.name + " " + voltages(v.value));
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, described);
  if (GetParam().single) {
    EXPECT_EQ(sheet.find("V1")->value, description.sources.at(0).value);
    EXPECT_EQ(sheet.find("V2")->value, description.sources.at(1).value);
  }
}

TEST_P(GainSupplyDrawing, EveryPinMeetsAnotherAndTheSheetIsTidy) {
  for (const auto& c : sheet.components)
    for (const auto& pin : c.pins)
      EXPECT_GE(sheet.nets[static_cast<std::size_t>(pin.net)].pins.size(), 2u)
          << c.name << " pin " << pin.role;
  const auto faults = untidiness(sheet);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

INSTANTIATE_TEST_SUITE_P(Designs, GainSupplyDrawing, ::testing::ValuesIn(designTable()),
                         [](const auto& info) { return nameOf(info.param); });

// ---- the written single-supply sheet in ngspice ----

struct SimulatedCase {
  Design design;
  double passHz;  // a frequency deep in the pass band
};

void PrintTo(const SimulatedCase& c, std::ostream* os) { *os << nameOf(c.design); }

// The sheet's circuit with the ideal op-amp, an operating point that prints
// every op-amp output and an AC sweep through `passHz` that prints the output.
std::string deckOf(const simulation::SpiceCircuit& c, const std::vector<std::string>& outputs,
                   double passHz) {
  std::string deck = "* a written LTspice sheet\n";
  for (const auto& line : simulation::ltspiceOpAmpModel()) deck += line + "\n";
  for (const auto& line : c.lines) deck += line + "\n";
  deck += ".control\nop\n";
  for (const auto& node : outputs) deck += "print v(" + node + ")\n";
  deck += "ac lin 1 " + std::to_string(passHz) + " " + std::to_string(passHz) + "\n";
  deck += "print vdb(" + c.output + ")\n.endc\n.end\n";
  return deck;
}

// The node of every op-amp output: the third node of its instance line.
std::vector<std::string> opAmpOutputs(const simulation::SpiceCircuit& c) {
  std::vector<std::string> nodes;
  for (const auto& line : c.lines) {
    std::istringstream words(line);
    std::string name, inPlus, inMinus, out;
    if (line.front() == 'X' && words >> name >> inPlus >> inMinus >> out) nodes.push_back(out);
  }
  return nodes;
}

class WrittenSingleSupply : public ::testing::TestWithParam<SimulatedCase> {};

TEST_P(WrittenSingleSupply, PassBandAtTheGainAndOutputsAtMidSupply) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  const auto written = write(c.design, folder.str());
  ASSERT_FALSE(written.outcome.table.empty()) << written.outcome.answer.message;
  ASSERT_TRUE(written.outcome.supply.single());
  const auto circuit =
      simulation::ltspiceCircuit(folder.path() / "F.asc", "", written.description.output);
  const auto outputs = opAmpOutputs(circuit);
  ASSERT_FALSE(outputs.empty());
  schematics_test::writeFile(folder.path() / "deck.cir", deckOf(circuit, outputs, c.passHz));
  // Batch mode without a ".print" line ends with a note and status 1; the
  // printed values tell whether the analyses ran.
  const auto run = korvelin::testing::runProgram("/usr/bin/ngspice", {"-b", "deck.cir"}, folder.str());
  const auto printed = [&](const std::string& vector) {
    std::smatch m;
    const std::regex line(vector + " = (\\S+)");
    if (!std::regex_search(run.out, m, line))
      throw std::runtime_error("ngspice printed no " + vector + ":\n" + run.out + run.err);
    return std::stod(m[1]);
  };
  // Every op-amp output rests at half the supply (requestFor asks for 3.3 V).
  for (const auto& node : outputs) EXPECT_NEAR(printed("v\\(" + node + "\\)"), 1.65, 1e-3) << node;
  // The pass band at the requested gain.
  EXPECT_NEAR(printed("vdb\\(" + circuit.output + "\\)"), std::stod(c.design.gain), 0.05);
}

// A lowpass of amplifying stages with the buffered reference and the input
// centred on it; attenuating and amplifying highpasses behind the input and
// output coupling; a band-stop of notch stages (integrator loops resting on
// the reference) and a band-pass of band sections, each in its pass band.
INSTANTIATE_TEST_SUITE_P(Sheets, WrittenSingleSupply,
                         ::testing::Values(SimulatedCase{{0, 0, 5, "20", true}, 10},
                                           SimulatedCase{{1, 1, 3, "-6", true}, 100e3},
                                           SimulatedCase{{1, 0, 4, "6", true}, 100e3},
                                           SimulatedCase{{3, 0, 4, "6", true, 3}, 10},
                                           SimulatedCase{{2, 0, 4, "20", true, 0, true}, 2e3}),
                         [](const auto& info) { return nameOf(info.param.design); });

}  // namespace
