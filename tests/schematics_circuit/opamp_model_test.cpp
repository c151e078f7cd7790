// The op-amp model every file names is the one the design's files define:
// in both KiCad formats every op-amp names a subcircuit and a library file
// that is written beside the sheet and defines that subcircuit; the netlist
// defines what its op-amps name; in LTspice a design for a real op-amp
// draws its op-amps as the generic op-amp naming the subcircuit the sheet
// defines, on exactly the nets the universal op-amp of the ideal design
// takes. Every stage kind with op-amps is drawn, for the ideal op-amp and
// for a real one.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Backend/Backend.h"
#include "asc_netlist.h"
#include "kicad_netlist.h"
#include "kicad_sch_reader.h"
#include "scratch_folder.h"

namespace {

using korvelin::DesignRequest;
using korvelin::testing::AscSchematic;
namespace kicad = korvelin::testing::kicad;
namespace fs = schematics_test::fs;

struct Design {
  const char* name;
  int fclass;  // 0 lp, 1 hp, 2 bp, 3 bs
  int ftopo;   // 0 sk, 1 mfb
  int ftype;   // 0 but, 1 bes, 2 ch1, 3 ch2, 4 ell
  int order;
  korvelin::BandForm form = korvelin::BandForm::halves;
};

// Sallen-Key and multiple-feedback stages, first-order stages, notch stages,
// the band-stop summer and the band sections.
const Design kDesigns[] = {
    {"LowpassSallenKeyOrder2", 0, 0, 0, 2},
    {"HighpassFeedbackOdd", 1, 1, 2, 5},
    {"LowpassNotchSallenKeyOdd", 0, 0, 4, 5},
    {"BandStopNotchFeedback", 3, 1, 3, 4},
    {"BandPassSections", 2, 1, 2, 4, korvelin::BandForm::sections},
};

struct OpAmp {
  const char* name;
  const char* gbw;  // as typed: "" for the ideal op-amp
  const char* model;
};
const OpAmp kIdeal{"Ideal", "", "idealOpAmp"};
const OpAmp kOnePole{"OnePole", "3Meg", "onePoleOpAmp"};

using Case = std::tuple<Design, OpAmp>;

void PrintTo(const Design& d, std::ostream* os) { *os << d.name; }
void PrintTo(const OpAmp& o, std::ostream* os) { *os << o.name; }

// Writes the design's schematics and netlist into `folder`.
void write(const Design& d, const OpAmp& opAmp, const fs::path& folder) {
  const DesignRequest r{.fclass = d.fclass, .ftype = d.ftype, .ftopo = d.ftopo,
                        .order = std::to_string(d.order), .lcorner = "1k", .ucorner = "5k",
                        .tname = "F", .kicad = true, .spice = true, .netlist = true,
                        .kicadSch = true, .tpath = folder.string(), .bandForm = d.form,
                        .gbw = opAmp.gbw};
  std::ostringstream quiet;  // the engine dumps tables on standard output
  auto* console = std::cout.rdbuf(quiet.rdbuf());
  const auto answer = korvelin::netlists(r);
  std::cout.rdbuf(console);
  ASSERT_TRUE(fs::exists(folder / "F.asc")) << answer.message;
}

// A subcircuit as a file defines it: its pins and its element lines.
struct Subcircuit {
  std::vector<std::string> pins;
  std::vector<std::string> elements;
};

// Every subcircuit the text defines, by name.
std::map<std::string, Subcircuit> subcircuits(const std::string& text) {
  std::map<std::string, Subcircuit> found;
  std::istringstream in(text);
  Subcircuit* open = nullptr;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == ".SUBCKT" || first == ".subckt") {
      std::string name;
      words >> name;
      open = &found[name];
      for (std::string pin; words >> pin;) open->pins.push_back(pin);
    } else if (first == ".ends") {
      open = nullptr;
    } else if (open && !first.empty() && first[0] != '*') {
      open->elements.push_back(line);
    }
  }
  return found;
}

class OpAmpModel : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(write(design(), opAmp(), folder_.path()));
  }
  const Design& design() const { return std::get<0>(GetParam()); }
  const OpAmp& opAmp() const { return std::get<1>(GetParam()); }
  std::string read(const std::string& file) const {
    return schematics_test::readFile(folder_.path() / file);
  }
  schematics_test::ScratchFolder folder_;
};

// Both KiCad files: each op-amp names the model, in a file beside the sheet
// that defines it with the symbol's five pins; no other model file is written.
TEST_P(OpAmpModel, KiCadOpAmpsNameTheModelTheirLibraryDefines) {
  const std::pair<const char*, kicad::Sheet> sheets[] = {
      {"F.sch", kicad::readSheet(read("F.sch"))},
      {"F.kicad_sch", kicad::readSexprSheet(read("F.kicad_sch"))}};
  for (const auto& [file, sheet] : sheets) {
    SCOPED_TRACE(file);
    int opAmps = 0;
    // The nodes KiCad's simulator gives each op-amp: as many as the
    // subcircuit has pins.
    const kicad::Netlist netlist(sheet);
    for (const auto& item : netlist.spiceItems()) {
      const auto& c = sheet.components[item.component];
      if (c.library != "Amplifier_Operational") continue;
      ++opAmps;
      const std::string model = c.namedFields.at("Spice_Model");
      const std::string library = c.namedFields.at("Spice_Lib_File");
      EXPECT_EQ(model, opAmp().model) << c.reference;
      ASSERT_TRUE(fs::exists(folder_.path() / library)) << c.reference << " names " << library;
      const auto defined = subcircuits(read(library));
      ASSERT_TRUE(defined.count(model)) << library << " does not define " << model;
      EXPECT_EQ(defined.at(model).pins.size(), item.nets.size()) << c.reference;
    }
    EXPECT_GT(opAmps, 0);
  }
  for (const auto& other : {kIdeal, kOnePole})
    EXPECT_EQ(fs::exists(folder_.path() / (std::string(other.model) + ".lib")),
              std::string(other.model) == opAmp().model)
        << other.model;
}

// The netlist defines the subcircuit its op-amps name, as the library file does.
TEST_P(OpAmpModel, NetlistDefinesTheModelOfTheLibrary) {
  const std::string deck = read("F.cir");
  const auto defined = subcircuits(deck);
  ASSERT_TRUE(defined.count(opAmp().model)) << deck;
  const auto library = subcircuits(read(std::string(opAmp().model) + ".lib"));
  EXPECT_EQ(defined.at(opAmp().model).pins, library.at(opAmp().model).pins);
  EXPECT_EQ(defined.at(opAmp().model).elements, library.at(opAmp().model).elements);
  const std::regex instance(R"(^XU[0-9]+ (\S+ ){5}(\S+)$)");
  int opAmps = 0;
  std::istringstream in(deck);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, instance)) continue;
    ++opAmps;
    EXPECT_EQ(m[2].str(), opAmp().model) << line;
  }
  EXPECT_GT(opAmps, 0);
}

// The nets around an LTspice part's pin: every other pin on it ("R3.1") and
// its flags, the same whatever symbol draws the part.
std::set<std::string> around(const AscSchematic& s, const korvelin::testing::AscComponent& c,
                             const std::string& role) {
  const auto& net = s.nets.at(static_cast<std::size_t>(c.netOf(role)));
  std::set<std::string> names(net.names.begin(), net.names.end());
  for (const auto& ref : net.pins) {
    const auto& other = s.components.at(static_cast<std::size_t>(ref.component));
    const auto& pin = other.pins.at(static_cast<std::size_t>(ref.pin));
    if (other.name != c.name) names.insert(other.name + "." + pin.role);
  }
  return names;
}

// LTspice: the ideal design's op-amps are LTspice's universal op-amp with its
// own model; a real op-amp's are the generic op-amp naming the subcircuit a
// directive on the sheet defines (LTspice's pin order: in+ in- v+ v- out),
// the library's model, on the nets the ideal drawing gives them.
TEST_P(OpAmpModel, LtspiceOpAmpsNameTheModelTheSheetDefines) {
  const AscSchematic sheet = korvelin::testing::readAsc(read("F.asc"));
  std::map<std::string, Subcircuit> defined;
  for (const auto& directive : sheet.directives) defined.merge(subcircuits(directive));
  const auto opAmps = sheet.ofKind('U');
  ASSERT_FALSE(opAmps.empty());
  if (std::string(opAmp().model) == kIdeal.model) {
    for (const auto* u : opAmps) EXPECT_EQ(u->symbol, "Opamps\\UniversalOpamp2") << u->name;
    EXPECT_TRUE(defined.empty());
    return;
  }
  ASSERT_TRUE(defined.count(opAmp().model));
  const auto& model = defined.at(opAmp().model);
  EXPECT_EQ(model.pins, (std::vector<std::string>{"in+", "in-", "v+", "v-", "out"}));
  const auto library = subcircuits(read(std::string(opAmp().model) + ".lib")).at(opAmp().model);
  EXPECT_EQ(model.elements, library.elements);

  schematics_test::ScratchFolder idealFolder;
  ASSERT_NO_FATAL_FAILURE(write(design(), kIdeal, idealFolder.path()));
  const AscSchematic ideal =
      korvelin::testing::readAsc(schematics_test::readFile(idealFolder.path() / "F.asc"));
  ASSERT_EQ(ideal.ofKind('U').size(), opAmps.size());
  for (const auto* u : opAmps) {
    SCOPED_TRACE(u->name);
    EXPECT_EQ(u->symbol, "Opamps\\opamp2");
    EXPECT_EQ(u->value, opAmp().model);
    const auto* drawn = ideal.find(u->name);
    ASSERT_NE(drawn, nullptr);
    for (const char* role : {"In+", "In-", "Out", "V+", "V-"})
      EXPECT_EQ(around(sheet, *u, role), around(ideal, *drawn, role)) << role;
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, OpAmpModel,
                         ::testing::Combine(::testing::ValuesIn(kDesigns),
                                            ::testing::Values(kIdeal, kOnePole)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
