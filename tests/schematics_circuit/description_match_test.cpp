// Every kind of design, written by the engine as a KiCad legacy, a KiCad 6+
// and an LTspice schematic, read back as circuits and compared with the
// design's circuit description: the same parts with the same values, joined
// the same way. Every drawing also keeps the description's designators, and
// the KiCad 6+ file shows the legacy drawing part for part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "Backend/Backend.h"
#include "asc_netlist.h"
#include "circuit_match.h"
#include "createSchematics/circuit.h"
#include "kicad_netlist.h"
#include "kicad_sch_reader.h"
#include "scratch_folder.h"

namespace {

using korvelin::DesignRequest;
using namespace korvelin::testing;

struct Design {
  int fclass;  // 0 lp, 1 hp, 2 bp, 3 bs
  int ftopo;   // 0 sk, 1 mfb, 2 lum
  int ftype;   // 0 but, 1 bes, 2 ch1, 3 ch2, 4 ell, 5 leg
  int order;
  bool tiny = false;  // at 1 GHz with 1 G resistors: capacitors below a femto
  std::string gain = "0";  // dB
  bool single = false;     // a single supply of `vsupply` volts
  std::string vsupply = "5";
  bool sections = false;   // a band design as band sections
};

std::string nameOf(const ::testing::TestParamInfo<Design>& info) {
  const auto& dict = korvelin::getDict();
  const Design& d = info.param;
  std::string gain = d.gain == "0" ? "" : "_gain" + d.gain;
  std::replace(gain.begin(), gain.end(), '-', 'm');
  std::string volts = d.single ? "_single" + d.vsupply : "";
  std::replace(volts.begin(), volts.end(), '.', 'p');
  return dict.fclass.at(d.fclass) + "_" + dict.topology.at(d.ftopo) + "_" +
         dict.type.at(d.ftype) + "_order" + std::to_string(d.order) + (d.tiny ? "_tiny" : "") +
         gain + volts + (d.sections ? "_sections" : "");
}

void PrintTo(const Design& d, std::ostream* os) {
  *os << "class " << d.fclass << " topology " << d.ftopo << " type " << d.ftype << " order "
      << d.order << " gain " << d.gain << " dB, "
      << (d.single ? "single " + d.vsupply + " V" : std::string("dual")) << " supply"
      << (d.sections ? ", band sections" : "");
}

// A design with a pass-band gain and a supply.
Design withGain(Design d, const std::string& gain, bool single, const std::string& volts = "5") {
  d.gain = gain;
  d.single = single;
  d.vsupply = volts;
  return d;
}

// Gains that amplify (6, 20, 40 dB) and attenuate (-6 dB), so that every
// stage form appears: the Sallen-Key and first-order amplifier and divider,
// lowpass and highpass, odd and even orders; multiple-feedback designs (gain
// in their values, first-order stages with gain parts), band designs as
// halves and as sections, notch stages; dual and single supplies (a coupled
// input and output in the highpass and band-pass classes, a buffered
// reference where the engine buffers it).
std::vector<Design> gainDesigns() {
  return {
      withGain({0, 0, 0, 4}, "20", true, "3.3"),
      withGain({0, 0, 0, 5}, "-6", false),
      withGain({0, 0, 5, 4}, "-6", true),
      withGain({0, 0, 0, 1}, "6", false),
      withGain({0, 0, 0, 1}, "-6", true),
      withGain({0, 0, 2, 3}, "40", true, "12"),
      withGain({0, 0, 4, 5}, "6", true),
      withGain({1, 0, 0, 3}, "6", true),
      withGain({1, 0, 0, 4}, "-6", true),
      withGain({1, 0, 2, 1}, "20", false),
      withGain({1, 0, 5, 5}, "-6", false),
      withGain({0, 1, 0, 5}, "20", true),
      withGain({0, 1, 1, 4}, "-6", false),
      withGain({1, 1, 0, 3}, "-6", true),
      withGain({1, 1, 2, 6}, "6", false),
      withGain({2, 0, 0, 4}, "6", true),
      withGain({2, 1, 0, 6}, "-6", false),
      withGain({3, 0, 0, 4}, "20", true),
      withGain({3, 1, 4, 4}, "-6", true),
      withGain({2, 1, 0, 4, false, "0", false, "5", true}, "6", true),
      withGain({2, 0, 0, 6, false, "0", false, "5", true}, "20", false),
      withGain({3, 0, 0, 4, false, "0", false, "5", true}, "-6", true),
  };
}

// Every class in every topology with an all-pole type and, for the active
// topologies, a type with zeros (notch stages); odd and even orders, orders
// that wrap onto further rows, and the band ladders.
std::vector<Design> designs() {
  std::vector<Design> all;
  for (int ftopo = 0; ftopo < 2; ++ftopo) {
    for (int fclass = 0; fclass < 2; ++fclass) {
      all.push_back({fclass, ftopo, 0, 1});
      all.push_back({fclass, ftopo, 2, 5});
      all.push_back({fclass, ftopo, 3, 7});
      all.push_back({fclass, ftopo, 5, 8});
    }
    for (int fclass = 2; fclass < 4; ++fclass) {
      all.push_back({fclass, ftopo, 1, 4});
      all.push_back({fclass, ftopo, 4, 6});
      all.push_back({fclass, ftopo, 0, 10});
    }
  }
  all.push_back({0, 0, 0, 19});  // four rows of stages
  all.push_back({3, 0, 4, 14});  // band-stop chains over five rows, notch stages
  for (int fclass = 0; fclass < 4; ++fclass) {
    all.push_back({fclass, 2, 0, 1});
    all.push_back({fclass, 2, 2, 4});
    all.push_back({fclass, 2, 5, 5});
  }
  // Ladders with transmission zeros: series tanks (lowpass, highpass) and
  // their four-part band arms, odd and even (modified) orders.
  for (int fclass = 0; fclass < 4; ++fclass) {
    all.push_back({fclass, 2, 4, 5});
    all.push_back({fclass, 2, 3, 4});
  }
  all.push_back({0, 2, 1, 17});  // a ladder that wraps onto its second row
  all.push_back({0, 0, 0, 3, true});
  all.push_back({3, 1, 4, 4, true});
  all.push_back({3, 2, 0, 16});
  for (const auto& d : gainDesigns()) all.push_back(d);
  return all;
}

DesignRequest requestFor(const Design& d, const std::string& folder) {
  DesignRequest r;
  r.fclass = d.fclass;
  r.ftopo = d.ftopo;
  r.ftype = d.ftype;
  r.order = std::to_string(d.order);
  r.lcorner = d.tiny ? "1G" : "1k";
  r.ucorner = d.tiny ? "5G" : "5k";
  if (d.tiny) r.fc = r.CV = "1G";
  r.kicad = true;
  r.kicadSch = true;
  r.spice = true;
  r.tpath = folder;
  r.tname = "F";
  r.gain = d.gain;
  r.supply = d.single ? korvelin::SupplyKind::single : korvelin::SupplyKind::dual;
  r.vsupply = d.vsupply;
  if (d.sections) r.bandForm = korvelin::BandForm::sections;
  return r;
}

class DescriptionMatch : public ::testing::TestWithParam<Design> {
 protected:
  void SetUp() override {
    const Design& d = GetParam();
    const auto request = requestFor(d, folder_.path().string());
    const auto outcome = korvelin::designValues(request);
    ASSERT_FALSE(outcome.table.empty()) << outcome.answer.message;
    const auto& dict = korvelin::getDict();
    // A band design the engine realises as band sections is described as such.
    description_ = korvelin::circuit::describeCircuit(
        dict.topology.at(d.ftopo), dict.fclass.at(d.fclass), outcome.table, d.order,
        dict.type.at(d.ftype), korvelin::bandStages(request), outcome.supply);
    std::ostringstream quiet;  // the engine dumps tables on standard output
    auto* console = std::cout.rdbuf(quiet.rdbuf());
    korvelin::netlists(request);
    std::cout.rdbuf(console);
  }

  schematics_test::ScratchFolder folder_;
  korvelin::circuit::Circuit description_;
};

TEST_P(DescriptionMatch, KicadDrawingIsTheDescribedCircuit) {
  const auto netlist = kicad::readNetlistFile((folder_.path() / "F.sch").string());
  // Until the ladder drawings drop them, supplies that feed nothing are not
  // part of the circuit.
  const auto drawn = withoutIdleSources(fromKicad(netlist, description_.output));
  const auto mismatch = circuitMismatch(fromDescription(description_), drawn, {.sameNames = true});
  EXPECT_FALSE(mismatch) << *mismatch;
  // The sources' simulator texts are the description's ("DC 15" written "dc 15").
  for (const auto& source : description_.sources) {
    SCOPED_TRACE(source.name);
    const auto found = netlist.componentsNamed(source.name);
    ASSERT_EQ(found.size(), 1u);
    std::string model = netlist.sheet().components[found[0]].field("Spice_Model");
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(model, source.value);
  }
  // Every pin is wired to another, and no two nets touch.
  for (const auto& pin : netlist.lonePins()) ADD_FAILURE() << "alone: " << netlist.describe(pin);
  for (const auto& p : netlist.sharedPoints()) ADD_FAILURE() << "nets meet at " << p.x << " " << p.y;
}

TEST_P(DescriptionMatch, LtspiceDrawingIsTheDescribedCircuit) {
  const auto schematic = readAscFile(folder_.path() / "F.asc");
  const bool ladder = GetParam().ftopo == 2;
  // The LTspice ladder names its output "Out".
  const auto drawn = withoutIdleSources(fromAsc(schematic, ladder ? "Out" : description_.output));
  const auto mismatch = circuitMismatch(fromDescription(description_), drawn, {.sameNames = true});
  EXPECT_FALSE(mismatch) << *mismatch;
}

// Parts, fields and pins at the same points, and the same wires, junctions
// and labels.
void expectSameDrawing(const kicad::Sheet& legacy, const kicad::Sheet& six) {
  ASSERT_EQ(legacy.components.size(), six.components.size());
  for (std::size_t i = 0; i < legacy.components.size(); ++i) {
    const auto& a = legacy.components[i];
    const auto& b = six.components[i];
    SCOPED_TRACE(a.reference);
    EXPECT_EQ(a.reference, b.reference);
    EXPECT_EQ(a.library + ":" + a.symbol, b.library + ":" + b.symbol);
    EXPECT_TRUE(a.anchor == b.anchor) << "anchor (" << a.anchor.x << ", " << a.anchor.y
                                      << ") and (" << b.anchor.x << ", " << b.anchor.y << ")";
    // A power symbol's net name is its value in the newer format.
    EXPECT_EQ(a.library == "power" && a.value.empty() ? a.symbol : a.value, b.value);
    EXPECT_EQ(a.namedFields, b.namedFields);
    for (const auto& [name, shown] : a.textAt) {
      const auto other = b.textAt.find(name);
      ASSERT_NE(other, b.textAt.end()) << name;
      EXPECT_TRUE(shown == other->second)
          << name << " shown at (" << shown.x << ", " << shown.y << ") in the legacy file, ("
          << other->second.x << ", " << other->second.y << ") in the other";
    }
    ASSERT_EQ(a.pins.size(), b.pins.size());
    for (std::size_t p = 0; p < a.pins.size(); ++p) {
      EXPECT_EQ(a.pins[p].name, b.pins[p].name);
      const auto& x = a.pins[p].at;
      const auto& y = b.pins[p].at;
      EXPECT_TRUE(x == y) << "pin " << a.pins[p].name << " at (" << x.x << ", " << x.y
                          << ") in the legacy file, (" << y.x << ", " << y.y << ") in the other";
    }
  }
  const auto ends = [](const kicad::Sheet& s) {
    std::multiset<std::pair<kicad::Point, kicad::Point>> w;
    for (const auto& wire : s.wires) w.insert({wire.a, wire.b});
    return w;
  };
  EXPECT_EQ(ends(legacy), ends(six));
  EXPECT_EQ(std::multiset<kicad::Point>(legacy.junctions.begin(), legacy.junctions.end()),
            std::multiset<kicad::Point>(six.junctions.begin(), six.junctions.end()));
  const auto labels = [](const kicad::Sheet& s) {
    std::multiset<std::pair<kicad::Point, std::string>> l;
    for (const auto& label : s.labels) l.insert({label.at, label.name});
    return l;
  };
  EXPECT_EQ(labels(legacy), labels(six));
}

TEST_P(DescriptionMatch, KicadSixFileIsTheLegacyDrawing) {
  const std::string text = schematics_test::readFile(folder_.path() / "F.kicad_sch");
  EXPECT_EQ(text.rfind("(kicad_sch (version 20211123) ", 0), 0u);  // the KiCad 6.0 format
  const auto six = kicad::Netlist(kicad::readSexprSheet(text));
  const auto legacy = kicad::readNetlistFile((folder_.path() / "F.sch").string());
  expectSameDrawing(legacy.sheet(), six.sheet());
  const auto mismatch = circuitMismatch(fromKicad(legacy, description_.output),
                                        fromKicad(six, description_.output), {.sameNames = true});
  EXPECT_FALSE(mismatch) << *mismatch;
  const auto described =
      circuitMismatch(fromDescription(description_),
                      withoutIdleSources(fromKicad(six, description_.output)), {.sameNames = true});
  EXPECT_FALSE(described) << *described;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DescriptionMatch, ::testing::ValuesIn(designs()), nameOf);

}  // namespace
