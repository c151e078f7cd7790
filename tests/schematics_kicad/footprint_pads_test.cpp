// Every part of a written KiCad schematic carries a footprint of KiCad's own
// libraries whose pads are exactly its symbol's pins, so that a board made
// from the schematic connects every pin: for each class, topology, stage
// kind and footprint choice, in both KiCad formats. The pads come from the
// list tools/kicad_footprint_pads.py writes, the pins from the library
// symbols the files themselves embed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "createSchematics/detail/kicad_footprints.h"
#include "design_file/design_file.h"
#include "kicad_footprint_pads.h"
#include "placed_symbols.h"
#include "scratch_folder.h"

namespace kicad_test {
namespace {

namespace kicad = korvelin::testing::kicad;
using korvelin::BandForm;
using korvelin::DesignRequest;
using korvelin::Footprints;

struct Design {
  const char* name;
  int fclass, ftype, ftopo;  // the window's indices
  const char* order;
  const char* lower = "1k";
  const char* upper = "2k";
  BandForm form = BandForm::automatic;
  const char* gain = "0";  // dB
  bool single = false;     // a single supply: its reference and coupling parts
};

// Every class, topology and stage kind: first-order stages, notch stages,
// the band-stop summer, band sections, ladders with and without tanks; the
// gain parts and a single supply's parts (buffered reference, coupling).
const Design kDesigns[] = {
    {"LowpassSallenKeyOdd", 0, 0, 0, "5"},
    {"HighpassMfb", 1, 2, 1, "4"},
    {"BandpassSallenKeyHalves", 2, 0, 0, "4", "1k", "2k", BandForm::halves},
    {"BandstopMfbSummer", 3, 0, 1, "4", "1k", "2k", BandForm::halves},
    {"LowpassEllipticMfbNotches", 0, 4, 1, "6"},
    {"HighpassChebyshev2SallenKeyNotches", 1, 3, 0, "5"},
    {"BandstopEllipticNotchesAndSummer", 3, 4, 0, "4", "1k", "2k", BandForm::halves},
    {"NarrowBandpassSections", 2, 0, 1, "4", "1k", "1.1k", BandForm::sections},
    {"NarrowBandstopSections", 3, 2, 0, "4", "1k", "1.1k", BandForm::sections},
    {"LowpassLadder", 0, 0, 2, "5"},
    {"HighpassLadder", 1, 2, 2, "4"},
    {"BandpassLadder", 2, 0, 2, "4"},
    {"BandstopLadder", 3, 0, 2, "4"},
    {"LowpassEllipticLadderTanks", 0, 4, 2, "5"},
    {"HighpassChebyshev2LadderTanks", 1, 3, 2, "6"},
    {"BandpassEllipticLadderTanks", 2, 4, 2, "5"},
    {"LowpassSallenKeyGainSingleSupply", 0, 0, 0, "5", "1k", "2k", BandForm::automatic, "20", true},
    {"HighpassSallenKeyDividerCoupled", 1, 0, 0, "4", "1k", "2k", BandForm::automatic, "-6", true},
};

enum class Format { legacy, sexpr };

struct Case {
  Design design;
  Footprints footprints;
  Format format;
};

std::string footprintsWord(Footprints f) {
  std::string word = korvelin::design_file::footprintsName(f);
  word.erase(std::remove(word.begin(), word.end(), ' '), word.end());
  return word;
}

std::string caseName(const Case& c) {
  return std::string(c.design.name) + "_" + footprintsWord(c.footprints) +
         (c.format == Format::legacy ? "_Legacy" : "_KiCad6");
}

void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const auto& design : kDesigns)
    for (const auto& choice : korvelin::design_file::footprintsNames())
      for (const Format format : {Format::legacy, Format::sexpr})
        cases.push_back({design, choice.value, format});
  return cases;
}

// The design of a case, every other field at its default.
DesignRequest requestFor(const Case& c) {
  DesignRequest r;
  r.fclass = c.design.fclass;
  r.ftype = c.design.ftype;
  r.ftopo = c.design.ftopo;
  r.order = c.design.order;
  r.lcorner = c.design.lower;
  r.ucorner = c.design.upper;
  r.bandForm = c.design.form;
  r.footprints = c.footprints;
  r.gain = c.design.gain;
  if (c.design.single) r.supply = korvelin::SupplyKind::single;
  return r;
}

// The library family a part's footprint must come from, by its reference:
// "Resistor_SMD", "Package_DIP", ...; none for a power symbol.
std::string expectedLibrary(const std::string& reference, Footprints choice) {
  const bool smd = choice != Footprints::tht;
  switch (reference.empty() ? '#' : reference[0]) {
    case 'R': return smd ? "Resistor_SMD" : "Resistor_THT";
    case 'C': return smd ? "Capacitor_SMD" : "Capacitor_THT";
    case 'L': return smd ? "Inductor_SMD" : "Inductor_THT";
    case 'U': return smd ? "Package_SO" : "Package_DIP";
    case 'V': return "Connector_PinHeader_2.54mm";
    default: return "";
  }
}

// The chip size a surface-mount choice gives resistors and capacitors.
std::string chipSize(Footprints choice) {
  switch (choice) {
    case Footprints::smd0603: return "_0603_";
    case Footprints::smd0805: return "_0805_";
    case Footprints::smd1206: return "_1206_";
    default: return "(no chip size)";
  }
}

class FootprintPads : public ::testing::TestWithParam<Case> {};

TEST_P(FootprintPads, EveryPartHasAKiCadFootprintWhosePadsAreItsPins) {
  const Case& c = GetParam();
  schematics_test::ScratchFolder folder;
  const auto sheet = kicad::designedSheet(requestFor(c), folder.str(), c.format == Format::legacy);
  ASSERT_FALSE(sheet.symbols.empty());
  const auto pins = kicad::pinsByReference(sheet);
  const auto& pads = kicad::footprintPads();
  std::set<std::string> roles;
  for (const auto& placed : sheet.symbols) {
    const std::string& ref = placed.reference;
    const std::string footprint = placed.fields.count("Footprint") ? placed.fields.at("Footprint") : "?";
    if (c.format == Format::sexpr) {
      EXPECT_EQ(placed.instanceFootprint, footprint) << ref;
    }
    const std::string library = expectedLibrary(ref, c.footprints);
    if (c.footprints == Footprints::none || library.empty()) {
      EXPECT_EQ(footprint, "") << ref << " (" << placed.libId << ")";
      continue;
    }
    roles.insert(ref.substr(0, 1));
    EXPECT_TRUE(placed.hiddenFields.count("Footprint")) << ref;
    EXPECT_EQ(footprint.substr(0, footprint.find(':')), library) << ref;
    if ((ref[0] == 'R' || ref[0] == 'C') && c.footprints != Footprints::tht) {
      EXPECT_NE(footprint.find(chipSize(c.footprints)), std::string::npos) << ref << ": " << footprint;
    }
    const auto listed = pads.find(footprint);
    if (listed == pads.end()) {
      ADD_FAILURE() << ref << ": " << footprint << " is no footprint of KiCad's libraries";
      continue;
    }
    EXPECT_EQ(listed->second, pins.at(ref))
        << ref << " (" << placed.libId << "): the pads of " << footprint
        << " are not the symbol's pins";
  }
  // Every design has parts and sources; the checks above saw them.
  if (c.footprints != Footprints::none) {
    EXPECT_TRUE(roles.count("V")) << "no source";
    EXPECT_TRUE(roles.count("C")) << "no capacitor";
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, FootprintPads, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

// A choice outside the list (a request made by other code than the front
// ends) writes the schematics without footprints rather than failing.
TEST(FootprintChoice, AValueOutsideTheListWritesNoFootprints) {
  for (const bool legacy : {true, false}) {
    schematics_test::ScratchFolder folder;
    DesignRequest r;
    r.fclass = 3;  // band-stop: stages, a summer, op-amps and sources
    r.footprints = static_cast<Footprints>(42);
    const auto sheet = kicad::designedSheet(r, folder.str(), legacy);
    ASSERT_GT(sheet.symbols.size(), 10u);
    for (const auto& placed : sheet.symbols)
      EXPECT_EQ(placed.fields.at("Footprint"), "") << placed.reference << (legacy ? " (legacy)" : "");
  }
}

// The list the pad check reads holds every footprint the program can name:
// a footprint added to the table without the list regenerated is caught here.
TEST(FootprintList, HoldsEveryFootprintTheProgramNames) {
  const auto named = korvelin::kicad::namedFootprints();
  EXPECT_GE(named.size(), 10u);
  for (const auto& name : named) EXPECT_TRUE(kicad::footprintPads().count(name)) << name;
}

}  // namespace
}  // namespace kicad_test
