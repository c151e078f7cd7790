// The op-amps of both KiCad formats as 8-pin packages: single op-amps
// (OP1177AR) and dual ones (LM2904, two op-amps a package, one power unit
// each, an odd count's spare half a grounded follower). Each design is
// written by the engine's writer with the package asked for, read back as
// KiCad 6's SPICE exporter reads it (a package's units together, pins by
// number or by the part's Spice_Node_Sequence) and simulated in ngspice
// with the model file beside it, against the ideal response of the design's
// prototype, within the tolerances of the simulation table (0.1 dB above
// -40 dB, 1 dB down to -60 dB). The drawing itself must leave no pin alone
// and give every package its supply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "Backend/Backend.h"
#include "case_runner.h"
#include "createSchematics/createSchematics.h"
#include "kicad_netlist.h"
#include "kicad_sch_reader.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;
namespace fs = std::filesystem;
namespace kc = korvelin::testing::kicad;
using korvelin::OpAmpPackage;

struct Design {
  const char* name;  // as case names write it
  int kind;          // index into responseKinds()
  int ftopo, fclass, order;
  bool sections;  // a band design realised as band sections
  int opAmps;     // how many op-amps its drawing has
  double gainDb = 0;    // the pass-band gain asked for
  bool single = false;  // a single 5 V supply (a lowpass: its input rests on the reference)
};

// Odd and even op-amp counts; a band-stop design with its summing stage;
// notch stages; band sections; the gain forms of the Sallen-Key and
// first-order stages, amplifying and dividing, and a single supply with its
// reference, buffered where the engine buffers it (one op-amp more).
const Design kDesigns[] = {
    {"but_sk_lp4_gain20_single", 0, 0, 0, 4, false, 3, 20, true},
    {"but_sk_lp3_gainm6", 0, 0, 0, 3, false, 2, -6},
    {"but_sk_lp4_gainm6_single", 0, 0, 0, 4, false, 3, -6, true},
    {"but_sk_hp4_gainm6", 0, 0, 1, 4, false, 2, -6},
    {"but_sk_hp3_gain6", 0, 0, 1, 3, false, 2, 6},
    {"but_mfb_lp5_gain20_single", 0, 1, 0, 5, false, 3, 20, true},
    {"but_sk_lp3", 0, 0, 0, 3, false, 2},
    {"ch1_mfb_hp5", 4, 1, 1, 5, false, 3},
    {"ell_mfb_lp5", 6, 1, 0, 5, false, 7},
    {"ch1_sk_bs2", 4, 0, 3, 2, false, 3},
    {"ell_mfb_bs4", 6, 1, 3, 4, false, 13},
    {"but_mfb_bp3_sections", 0, 1, 2, 3, true, 5},
    {"ell_sk_bs4_sections", 6, 0, 3, 4, true, 12},
};

struct PackageCase {
  Design design;
  OpAmpPackage package;
  const char* app;  // "eeschema" (.sch) or "kicad_sch"
};

void PrintTo(const Design& d, std::ostream* os) { *os << d.name; }

std::string caseName(const PackageCase& c) {
  return std::string(c.design.name) + (c.package == OpAmpPackage::dual ? "_dual_" : "_single_") +
         (std::string(c.app) == "eeschema" ? "sch" : "kicad_sch");
}

void PrintTo(const PackageCase& c, std::ostream* os) { *os << caseName(c); }

std::vector<PackageCase> allCases() {
  std::vector<PackageCase> cases;
  for (const auto& d : kDesigns)
    for (const auto package : {OpAmpPackage::single, OpAmpPackage::dual})
      for (const char* app : {"eeschema", "kicad_sch"}) cases.push_back({d, package, app});
  return cases;
}

// The design as the simulation table has it (request, ideal, compared
// range, output net); band sections as their band transform.
SimCase simCase(const Design& d) {
  const DesignFrequency frequency{"1k", 1e3, "4k", 4e3};
  const auto& kind = responseKinds().at(static_cast<std::size_t>(d.kind));
  SimCase c = activeCase(kind, d.ftopo, d.fclass, d.order, frequency, resistorValues()[1],
                         Format::kicad);
  if (d.gainDb != 0 || d.single) {
    std::ostringstream gain;
    gain << d.gainDb;
    c.request.gain = gain.str();
    c.request.supply = d.single ? korvelin::SupplyKind::single : korvelin::SupplyKind::dual;
    c.request.vsupply = "5";
    const auto unity = c.ideal;
    const double linear = std::pow(10.0, d.gainDb / 20);
    c.ideal = [unity, linear](double hz) { return linear * unity(hz); };
  }
  if (d.sections) {
    c.request.bandForm = korvelin::BandForm::sections;
    c.outputNet = "OutStage" + std::to_string(d.order - 1);
    const IdealResponse ideal{*kind.poles(d.order),
                              d.fclass == 2 ? Shape::bandpassTransform : Shape::bandstopTransform,
                              frequency.hz, frequency.upper()};
    c.ideal = [ideal](double hz) { return ideal.at(hz); };
  }
  return c;
}

// The engine's design, written by the schematic writer with the package
// asked for.
fs::path writePackaged(const PackageCase& p, const SimCase& c, const fs::path& folder,
                       const std::string& fileName) {
  korvelin::DesignRequest r = c.request;
  r.kicad = true;  // the values of a KiCad design; the writer below writes it
  r.tpath = folder.string();
  const auto outcome = korvelin::designValues(r);
  if (outcome.table.empty()) throw std::runtime_error(c.name + ": " + outcome.answer.message);
  korvelin::DesignNotes notes;
  notes.bandStages = korvelin::bandStages(r);
  notes.opAmp = korvelin::requestOpAmp(r);
  notes.opAmpPackage = p.package;
  notes.supply = outcome.supply;
  const auto& codes = korvelin::getDict();
  const std::string answer = korvelin::drawScemeAP(
      codes.topology.at(r.ftopo), outcome.table, std::stoi(r.order), codes.fclass.at(r.fclass),
      fileName, folder.string(), p.app, c.fHz, c.fHz, c.upperHz, outcome.Qs, codes.type.at(r.ftype),
      outcome.zeroHz, notes);
  if (!answer.empty()) throw std::runtime_error(c.name + ": " + answer);
  return folder / (fileName + (std::string(p.app) == "eeschema" ? ".sch" : ".kicad_sch"));
}

kc::Netlist readBack(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  return kc::Netlist(file.extension() == ".sch" ? kc::readSheet(text) : kc::readSexprSheet(text));
}

bool isOpAmp(const kc::Component& c) { return c.library == "Amplifier_Operational"; }

// The ports of each subcircuit a model file defines (".SUBCKT name ports").
std::map<std::string, std::vector<std::string>> subcircuitPorts(const fs::path& file) {
  std::map<std::string, std::vector<std::string>> ports;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string head, name;
    if (!(words >> head >> name) || (head != ".SUBCKT" && head != ".subckt")) continue;
    for (std::string port; words >> port;) ports[name].push_back(port);
  }
  return ports;
}

// The symbol pin a model port stands for, by the port's name: "in+" the
// "+" input, "inA-" unit A's "-" input, "outB" unit B's output, "v+" the
// positive supply (any unit; 0 below).
struct PortRole {
  std::string pin;
  int unit = 0;
};
PortRole roleOf(const std::string& port) {
  const auto unitAt = [&](std::size_t at) {
    return port.size() > at && (port[at] == 'A' || port[at] == 'B') ? port[at] - 'A' + 1 : 0;
  };
  if (port == "v+" || port == "v-") return {port == "v+" ? "V+" : "V-", 0};
  if (port.rfind("in", 0) == 0) return {std::string(1, port.back()), unitAt(2)};
  if (port.rfind("out", 0) == 0) return {"out", unitAt(3)};
  throw std::runtime_error("a model port named " + port);
}

// The net of the pin `role` on the unit of `reference` that has it (on unit
// `unit` where it is not 0).
std::optional<std::size_t> pinNet(const kc::Netlist& n, const std::string& reference,
                                  const PortRole& role) {
  for (std::size_t net = 0; net < n.nets().size(); ++net)
    for (const auto& pin : n.nets()[net].pins) {
      const auto& c = n.sheet().components[pin.component];
      if (c.reference == reference && c.pins[pin.pin].name == role.pin &&
          (role.unit == 0 || c.unit == role.unit))
        return net;
    }
  return std::nullopt;
}

class OpAmpPackages : public ::testing::TestWithParam<PackageCase> {};

TEST_P(OpAmpPackages, SimulateAsTheirDesignAndEveryPackageIsSupplied) {
  const PackageCase& p = GetParam();
  const SimCase c = simCase(p.design);
  schematics_test::ScratchFolder folder;
  const auto writer = [&](const SimCase& s, const fs::path& to, const std::string& name) {
    return writePackaged(p, s, to, name);
  };
  const auto outcomes = simulateCases({c}, folder.path(), writer);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].comparison.passes()) << outcomes[0].comparison.describe();

  const auto netlist = readBack(folder.path() / (std::string("c0") +
                                                 (std::string(p.app) == "eeschema" ? ".sch"
                                                                                   : ".kicad_sch")));
  for (const auto& lone : netlist.lonePins()) ADD_FAILURE() << "alone: " << netlist.describe(lone);
  for (const auto& at : netlist.sharedPoints())
    ADD_FAILURE() << "two nets meet at (" << at.x << ", " << at.y << ")";

  // Every label sits on a pin or a wire: a supply label left where a unit
  // without supply pins stands would join its net by name alone.
  const auto& sheet = netlist.sheet();
  for (const auto& label : sheet.labels) {
    bool attached = false;
    for (const auto& comp : sheet.components)
      for (const auto& pin : comp.pins) attached |= pin.at == label.at;
    for (const auto& w : sheet.wires)
      attached |= std::min(w.a.x, w.b.x) <= label.at.x && label.at.x <= std::max(w.a.x, w.b.x) &&
                  std::min(w.a.y, w.b.y) <= label.at.y && label.at.y <= std::max(w.a.y, w.b.y) &&
                  (w.a.x == w.b.x || w.a.y == w.b.y);
    EXPECT_TRUE(attached) << label.name << " at (" << label.at.x << ", " << label.at.y
                          << ") touches nothing";
  }

  // What KiCad's simulator hands each op-amp's subcircuit: on every port the
  // symbol pin of that port's name (a swapped pair of inputs still
  // simulates as the ideal in an AC sweep, so the sweep alone cannot tell).
  const auto ports = subcircuitPorts(folder.path() / "idealOpAmp.lib");
  for (const auto& item : netlist.spiceItems()) {
    const auto& comp = netlist.sheet().components[item.component];
    if (!isOpAmp(comp)) continue;
    const auto model = ports.find(comp.field("Spice_Model"));
    ASSERT_NE(model, ports.end()) << comp.reference << " names " << comp.field("Spice_Model");
    ASSERT_EQ(item.nets.size(), model->second.size()) << comp.reference;
    for (std::size_t k = 0; k < item.nets.size(); ++k) {
      const auto net = pinNet(netlist, comp.reference, roleOf(model->second[k]));
      EXPECT_EQ(net, item.nets[k]) << comp.reference << " port " << model->second[k];
    }
  }

  // The op-amps by reference: their symbol and the units placed.
  std::map<std::string, std::multiset<int>> units;
  int signalUnits = 0;
  for (const auto& comp : netlist.sheet().components) {
    if (comp.library == "Simulation_SPICE" && comp.symbol == "OPAMP")
      ADD_FAILURE() << comp.reference << " is still the simulation symbol";
    if (!isOpAmp(comp)) continue;
    EXPECT_EQ(comp.symbol, p.package == OpAmpPackage::dual ? "LM2904" : "OP1177AR")
        << comp.reference;
    units[comp.reference].insert(comp.unit);
    if (comp.pin("out")) ++signalUnits;
    // Supply pins on the supply nets, wherever the unit has them (a single
    // supply's negative pins on ground).
    for (const char* net : {"V+", "V-"})
      if (comp.pin(net)) {
        const bool grounded = p.design.single && std::string(net) == "V-";
        const auto named = netlist.netNamed(grounded ? "GND" : net);
        ASSERT_TRUE(named) << net;
        bool onNet = false;
        for (const auto& pin : netlist.nets()[*named].pins) {
          const auto& on = netlist.sheet().components[pin.component];
          onNet |= &on == &comp && on.pins[pin.pin].name == net;
        }
        EXPECT_TRUE(onNet) << comp.reference << " unit " << comp.unit << ": " << net;
      }
  }
  const int opAmps = p.design.opAmps;
  if (p.package == OpAmpPackage::single) {
    EXPECT_EQ(signalUnits, opAmps);
    EXPECT_EQ(units.size(), static_cast<std::size_t>(opAmps));
  } else {
    // Every package whole: A, B and the power unit, each once; an odd
    // count's spare half is the extra signal unit.
    EXPECT_EQ(units.size(), static_cast<std::size_t>((opAmps + 1) / 2));
    for (const auto& [reference, placed] : units)
      EXPECT_EQ(placed, (std::multiset<int>{1, 2, 3})) << reference;
    EXPECT_EQ(signalUnits, opAmps + opAmps % 2);
  }
}

// The largest designs, dual: their power units and followers find room on
// the sheet the drawing chose, inside KiCad's frame (400 mils in from the
// paper's edge) and clear of its title block (the lower right 4400 by 1400
// mils inside the frame), and the drawing stays whole.
class LargestDualDesigns : public ::testing::TestWithParam<Design> {};

TEST_P(LargestDualDesigns, FitTheirSheetWithEveryPackageWhole) {
  const PackageCase p{GetParam(), OpAmpPackage::dual, "eeschema"};
  schematics_test::ScratchFolder folder;
  const auto file = writePackaged(p, simCase(p.design), folder.path(), "big");
  std::ifstream in(file);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::istringstream descr(text.substr(text.find("$Descr ") + 7));
  std::string paper;
  long long width = 0, height = 0;
  ASSERT_TRUE(descr >> paper >> width >> height);
  const kc::Netlist netlist(kc::readSheet(text));
  for (const auto& lone : netlist.lonePins()) ADD_FAILURE() << "alone: " << netlist.describe(lone);
  for (const auto& at : netlist.sharedPoints())
    ADD_FAILURE() << "two nets meet at (" << at.x << ", " << at.y << ")";
  std::map<std::string, std::multiset<int>> units;
  int signalUnits = 0;
  for (const auto& comp : netlist.sheet().components) {
    if (!isOpAmp(comp)) continue;
    units[comp.reference].insert(comp.unit);
    if (comp.pin("out")) ++signalUnits;
    for (const auto& pin : comp.pins) {
      const auto where = comp.reference + " unit " + std::to_string(comp.unit) + " on " + paper;
      EXPECT_TRUE(pin.at.x > 400 && pin.at.x < width - 400 && pin.at.y > 400 &&
                  pin.at.y < height - 400)
          << where << " outside the frame";
      EXPECT_FALSE(pin.at.x > width - 400 - 4400 && pin.at.y > height - 400 - 1400)
          << where << " on the title block";
    }
  }
  const int opAmps = p.design.opAmps;
  EXPECT_EQ(signalUnits, opAmps + opAmps % 2);
  EXPECT_EQ(units.size(), static_cast<std::size_t>((opAmps + 1) / 2));
  for (const auto& [reference, placed] : units)
    EXPECT_EQ(placed, (std::multiset<int>{1, 2, 3})) << reference;
}

const Design kLargest[] = {
    {"ell_mfb_bs12", 6, 1, 3, 12, false, 37},
    {"ell_sk_bp12_sections", 6, 0, 2, 12, true, 36},
    {"ch2_mfb_lp11", 5, 1, 0, 11, false, 16},
    {"but_sk_hp12", 0, 0, 1, 12, false, 6},
};

INSTANTIATE_TEST_SUITE_P(Largest, LargestDualDesigns, ::testing::ValuesIn(kLargest),
                         [](const ::testing::TestParamInfo<Design>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Designs, OpAmpPackages, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<PackageCase>& info) {
                           return caseName(info.param);
                         });

}  // namespace
