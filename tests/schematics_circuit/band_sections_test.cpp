// Band designs realised as band sections, from hand-made value tables,
// written in every format: the KiCad legacy, KiCad 6+ and LTspice drawings
// read back as the design's circuit description, designator for designator;
// the netlist, the report and the bill of materials show the same parts; no
// two parts share a designator; the KiCad sheet holds no lone pin, no wire
// across another net or a part, no tee without its junction and no label off
// the wiring or on a part; and the LTspice sheet no lone pin and no wire off
// the circuit.
#include "band_section_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>

#include "asc_netlist.h"
#include "circuit_match.h"
#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "kicad_netlist.h"
#include "kicad_sch_reader.h"
#include "scratch_folder.h"
#include "written_parts.h"

namespace {

using korvelin::BandStage;
using namespace korvelin::testing;
using namespace written_parts;

struct SectionsCase {
  std::string arch;    // the topology asked for: the sections do not depend on it
  std::string fclass;  // "bp" or "bs"
  std::string ftype;   // the response: notch rows come from the sections, not from it
  std::vector<SectionSpec> sections;
};

std::string kindsOf(const SectionsCase& c) {
  std::string text;
  for (const auto& s : c.sections) text += "_" + kindName(s.kind);
  return text;
}

std::string caseName(const SectionsCase& c) { return c.fclass + "_" + c.arch + kindsOf(c); }

void PrintTo(const SectionsCase& c, std::ostream* os) { *os << caseName(c); }

SectionSpec mfb(double f0, double q) { return {BandStage::mfbBandpass, f0, q, 1.0}; }
SectionSpec loop(double f0, double q) { return {BandStage::loopBandpass, f0, q, 1.5}; }
SectionSpec notch(double f0, double q, double fz) { return {BandStage::notch, f0, q, 0.8, fz}; }
SectionSpec sk(double f0, double q) { return {BandStage::skBandpass, f0, q, 0.7}; }

// One row, one section, rows that wrap onto a second and third row of the
// sheet, a multiple-feedback stage beside each other kind and at the end of
// a row, and either class in either topology.
const SectionsCase kCases[] = {
    {"sk", "bp", "ell", {mfb(800, 4), loop(1250, 6), notch(1000, 3, 1700)}},
    {"mfb", "bp", "but", {notch(1000, 2, 600)}},
    {"mfb",
     "bs",
     "ch2",
     {notch(900, 5, 1000), notch(1100, 5, 1000), notch(700, 1, 1000), notch(1400, 1, 1000)}},
    {"sk",
     "bp",
     "ch2",
     {mfb(700, 3), mfb(800, 8), loop(900, 12), mfb(1000, 20), notch(1100, 9, 3000), loop(1200, 5),
      mfb(1300, 2)}},
    {"mfb",
     "bp",
     "ell",
     {loop(600, 2), notch(700, 4, 300), mfb(800, 6), loop(900, 30), mfb(1000, 150),
      notch(1100, 10, 2500)}},
    {"sk", "bs", "ell", {notch(1000, 3, 950), mfb(1000, 1)}},
    // Sallen-Key band-pass stages: alone, after and before a multiple-feedback
    // stage, beside every kind, at the end of a row and starting the next.
    {"sk", "bp", "but", {sk(1000, 2)}},
    {"sk",
     "bp",
     "ell",
     {mfb(700, 3), sk(800, 0.6), loop(900, 5), sk(1000, 3), notch(1100, 4, 2500), sk(1200, 1.5),
      sk(1300, 2), mfb(1400, 2)}},
};

std::vector<BandStage> kindsOfRows(const SectionsCase& c) {
  std::vector<BandStage> kinds;
  for (const auto& s : c.sections) kinds.push_back(s.kind);
  return kinds;
}

class BandSections : public ::testing::TestWithParam<SectionsCase> {
 protected:
  void SetUp() override {
    const SectionsCase& c = GetParam();
    table_ = sectionTable(c.sections);
    kinds_ = kindsOfRows(c);
    order_ = static_cast<int>(c.sections.size());
    double low = 1e300, high = 0;
    for (const auto& s : c.sections) {
      qs_.push_back(s.q);
      zeroHz_.push_back(s.kind == BandStage::notch ? s.fz : 0.0);
      low = std::min(low, s.f0);
      high = std::max(high, s.f0);
    }
    korvelin::DesignNotes notes;
    notes.bandStages = kinds_;
    std::ostringstream quiet;  // the report dumps its table on standard output
    auto* console = std::cout.rdbuf(quiet.rdbuf());
    for (const char* app : {"eeschema", "kicad_sch", "spice", "netlist", "ptxt", "bom"}) {
      const std::string answer =
          korvelin::drawScemeAP(c.arch, table_, order_, c.fclass, "F", folder_.str(), app, 1000,
                                low, high, qs_, c.ftype, zeroHz_, notes);
      EXPECT_EQ(answer, "") << app;
    }
    std::cout.rdbuf(console);
    description_ =
        korvelin::circuit::describeCircuit(c.arch, c.fclass, table_, order_, c.ftype, kinds_);
  }

  std::string read(const char* file) const {
    return schematics_test::readFile(folder_.path() / file);
  }
  std::string output() const { return description_.output; }

  void expectDescribed(const MatchCircuit& drawn) const {
    const auto mismatch = circuitMismatch(fromDescription(description_), withoutIdleSources(drawn),
                                          {.sameNames = true});
    EXPECT_FALSE(mismatch) << *mismatch;
  }

  schematics_test::ScratchFolder folder_;
  korvelin::TextTable table_;
  std::vector<BandStage> kinds_;
  int order_ = 0;
  std::vector<double> qs_, zeroHz_;
  korvelin::circuit::Circuit description_;
};

TEST_P(BandSections, DescriptionIsOneChainOfTheRowsStages) {
  const auto& parts = description_.parts;
  EXPECT_EQ(description_.output, "OutStage" + std::to_string(order_ - 1));
  // Each kind's part count: R and C parts, op-amps.
  std::map<BandStage, std::pair<int, int>> sizes{{BandStage::mfbBandpass, {5, 1}},
                                                 {BandStage::loopBandpass, {8, 3}},
                                                 {BandStage::notch, {9, 3}},
                                                 {BandStage::skBandpass, {8, 1}}};
  for (int row = 0; row < order_; ++row) {
    int passive = 0, amps = 0;
    for (const auto& p : parts)
      if (p.row == row) ++(p.kind == korvelin::circuit::Kind::opAmp ? amps : passive);
    const auto want = sizes.at(kinds_[static_cast<std::size_t>(row)]);
    EXPECT_EQ(std::make_pair(passive, amps), want) << "stage " << row + 1;
  }
  // Stage 1 takes SignalIn, every later stage the output before it.
  for (int row = 0; row < order_; ++row) {
    const std::string input = row == 0 ? "SignalIn" : "OutStage" + std::to_string(row - 1);
    const bool fed = std::any_of(parts.begin(), parts.end(), [&](const auto& p) {
      return p.row == row && std::count(p.nodes.begin(), p.nodes.end(), input) > 0;
    });
    EXPECT_TRUE(fed) << "stage " << row + 1 << " is not fed by " << input;
  }
}

TEST_P(BandSections, DesignatorsAreUniqueAndTheTablesNames) {
  std::set<std::string> names;
  for (const auto& p : description_.parts)
    EXPECT_TRUE(names.insert(p.name).second) << p.name << " twice";
  const auto& c = GetParam();
  const auto table =
      korvelin::circuit::designatorTable(c.arch, c.fclass, table_, order_, c.ftype, kinds_);
  for (const auto& p : description_.parts) {
    if (p.entry < 0) continue;
    ASSERT_LT(static_cast<std::size_t>(p.row), table.size());
    ASSERT_LT(static_cast<std::size_t>(p.entry), table[p.row].size());
    EXPECT_EQ(table[p.row][p.entry], p.name) << "row " << p.row << " entry " << p.entry;
  }
}

TEST_P(BandSections, KicadLegacyDrawingIsTheDescribedCircuit) {
  const auto netlist = kicad::readNetlistFile((folder_.path() / "F.sch").string());
  expectDescribed(fromKicad(netlist, output()));
  std::set<std::string> references;  // the power symbols' "#PWR" ones too
  for (const auto& component : netlist.sheet().components)
    EXPECT_TRUE(references.insert(component.reference).second) << component.reference << " twice";
  for (const auto& pin : netlist.lonePins()) ADD_FAILURE() << netlist.describe(pin) << " is alone";
  for (const auto& p : netlist.sharedPoints())
    ADD_FAILURE() << "two nets or a wire and a part meet at (" << p.x << ", " << p.y << ")";
  for (const auto& p : netlist.unmarkedTees())
    ADD_FAILURE() << "a tee without junction at (" << p.x << ", " << p.y << ")";
}

// On a straight wire from a to b, ends included.
bool onWire(kicad::Point p, kicad::Point a, kicad::Point b) {
  const bool inX = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x);
  const bool inY = std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
  return inX && inY && (a.x == b.x || a.y == b.y);
}

// Every label names a wire or a pin it stands on, and none stands on a
// part's body between its two pins.
TEST_P(BandSections, KicadLabelsStandOnWiresAndOffTheParts) {
  const auto sheet = kicad::readNetlistFile((folder_.path() / "F.sch").string()).sheet();
  for (const auto& label : sheet.labels) {
    SCOPED_TRACE(label.name + " at (" + std::to_string(label.at.x) + ", " +
                 std::to_string(label.at.y) + ")");
    bool attached = false;
    for (const auto& w : sheet.wires) attached = attached || onWire(label.at, w.a, w.b);
    for (const auto& c : sheet.components)
      for (const auto& pin : c.pins) attached = attached || pin.at == label.at;
    EXPECT_TRUE(attached);
    for (const auto& c : sheet.components)
      if (c.pins.size() == 2 && c.reference[0] != '#') {
        const auto a = c.pins[0].at, b = c.pins[1].at;
        EXPECT_FALSE(label.at != a && label.at != b && onWire(label.at, a, b))
            << "on the body of " << c.reference;
      }
  }
}

TEST_P(BandSections, KicadSixDrawingIsTheDescribedCircuit) {
  const auto six = kicad::Netlist(kicad::readSexprSheet(read("F.kicad_sch")));
  expectDescribed(fromKicad(six, output()));
}

TEST_P(BandSections, LtspiceDrawingIsTheDescribedCircuit) {
  const auto sheet = readAscFile(folder_.path() / "F.asc");
  expectDescribed(fromAsc(sheet, output()));
  for (const auto& c : sheet.components)
    for (const auto& pin : c.pins)
      EXPECT_GE(sheet.nets[pin.net].pins.size(), 2u) << c.name << " pin " << pin.role << " alone";
  for (const auto& net : sheet.nets)
    if (net.wires > 0) {
      EXPECT_FALSE(net.pins.empty()) << "wires that reach no pin";
    }
}

// The deck's element lines: every part of the description under its name
// (an op-amp as the instance X<name>), on its nets (ground as node 0), with
// its value; nothing else.
TEST_P(BandSections, NetlistHasTheDescribedParts) {
  const auto deck = cirParts(read("F.cir"));
  std::size_t sources = 0;
  for (const auto& [name, shown] : deck) sources += name[0] == 'V';
  EXPECT_EQ(deck.size() - sources, description_.parts.size());
  for (const auto& p : description_.parts) {
    SCOPED_TRACE(p.name);
    const auto found = deck.find(p.name);
    ASSERT_NE(found, deck.end());
    std::vector<std::string> nets;
    for (const auto& n : p.nodes) nets.push_back(n == korvelin::circuit::kGround ? "0" : n);
    EXPECT_EQ(found->second.nets, nets);
    EXPECT_TRUE(sameValue(found->second.value, p.value)) << found->second.value << " " << p.value;
  }
}

// Every stage block: its title by kind, the circuit it is, its Q, a notch's
// zero frequency, and its parts as the schematics name them.
TEST_P(BandSections, ReportTitlesEachSectionAndNamesItsParts) {
  const std::string text = read("F.txt");
  for (int row = 0; row < order_; ++row) {
    const auto kind = kinds_[static_cast<std::size_t>(row)];
    const std::string title = "Stage " + std::to_string(row + 1) +
                              (kind == BandStage::notch ? " (notch)" : " (band-pass)");
    const std::size_t at = text.find("\n" + title + "\n");
    ASSERT_NE(at, std::string::npos) << title << " in\n" << text;
    const std::size_t end = text.find("\nStage ", at + 1);
    const std::string block = text.substr(at, end == std::string::npos ? end : end - at);
    SCOPED_TRACE(block);
    const char* circuit = kind == BandStage::mfbBandpass    ? "multiple-feedback band-pass"
                          : kind == BandStage::loopBandpass ? "three-op-amp loop, band-pass"
                          : kind == BandStage::skBandpass
                              ? "Sallen-Key band-pass (one op-amp, gain 1 + Rb/Ra)"
                              : "three-op-amp loop, notch";
    EXPECT_NE(block.find("Circuit: " + std::string(circuit)), std::string::npos);
    std::smatch q, fz;
    ASSERT_TRUE(std::regex_search(block, q, std::regex("\nQ =(\\S+)\n")));
    EXPECT_DOUBLE_EQ(std::stod(q[1].str()), qs_[static_cast<std::size_t>(row)]);
    const bool zero = std::regex_search(block, fz, std::regex("\nfz =(\\S+) Hz\n"));
    EXPECT_EQ(zero, kind == BandStage::notch);
    if (zero) {
      EXPECT_DOUBLE_EQ(std::stod(fz[1].str()), zeroHz_[static_cast<std::size_t>(row)]);
    }
  }
  const auto report = readReport(text);
  std::size_t listed = 0;
  for (const auto& p : description_.parts) {
    if (p.kind == korvelin::circuit::Kind::opAmp) continue;
    ++listed;
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(report.parts.count(p.name));
    EXPECT_TRUE(sameValue(report.parts.at(p.name).value, p.value));
    EXPECT_EQ(report.stage.at(p.name), p.row + 1);
  }
  EXPECT_EQ(report.parts.size(), listed);
}

TEST_P(BandSections, BillOfMaterialsIsTheDescribedParts) {
  const auto bom = readBom(read("F-bom.csv"));
  EXPECT_EQ(bom.size(), description_.parts.size());
  for (const auto& p : description_.parts) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(bom.count(p.name));
    const auto& row = bom.at(p.name);
    EXPECT_EQ(row.stage, p.row + 1);
    EXPECT_EQ(row.kind, p.kind == korvelin::circuit::Kind::opAmp      ? "op-amp"
                        : p.kind == korvelin::circuit::Kind::resistor ? "resistor"
                                                                      : "capacitor");
    if (p.kind != korvelin::circuit::Kind::opAmp) {
      EXPECT_EQ(row.value, p.value);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chains, BandSections, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SectionsCase>& info) {
                           return caseName(info.param);
                         });

}  // namespace
