// Designs made by the engine, written as LTspice schematics, read back as
// circuits: every pin connected, every stage the intended circuit with its
// values, the stages chained from "SignalIn" to the last "OutStage", and the
// template's sources on the input and supply nets.
#include <gtest/gtest.h>

#include <set>

#include "scratch_folder.h"
#include "Backend/Backend.h"
#include "asc_netlist.h"
#include "createSchematics/createSchematics.h"
#include "stage_matcher.h"

namespace {

using korvelin::DesignRequest;
using korvelin::TextTable;
using korvelin::testing::AscSchematic;
using spice_circuit::StageCircuit;

const char* const kClassCodes[] = {"lp", "hp", "bp", "bs"};
const char* const kTopologyCodes[] = {"sk", "mfb"};

struct Design {
  int fclass;  // window index: 0 lp, 1 hp, 2 bp, 3 bs
  int ftopo;   // 0 Sallen-Key, 1 multiple feedback
  int order;
  int ftype;
};

std::string nameOf(const Design& d) {
  return std::string(kClassCodes[d.fclass]) + "_" + kTopologyCodes[d.ftopo] + "_order" +
         std::to_string(d.order) + "_type" + std::to_string(d.ftype);
}

// Every class and both topologies; orders 1 to 8 where the class allows
// (band designs are even only). Order 8 and the band designs of order 4 and
// more wrap onto further rows; the band-pass of order 6 has the renumbered
// highpass resistors. The response type varies so the values differ.
std::vector<Design> designTable() {
  std::vector<Design> designs;
  for (int ftopo = 0; ftopo < 2; ++ftopo)
    for (int fclass = 0; fclass < 4; ++fclass)
      for (int order = 1; order <= 8; ++order)
        if (fclass < 2 || order % 2 == 0) designs.push_back({fclass, ftopo, order, order % 6});
  designs.push_back({2, 1, 10, 0});
  designs.push_back({3, 0, 14, 4});  // band-stop chains over five rows
  designs.push_back({3, 1, 12, 5});
  designs.push_back({3, 0, 6, 4});  // notch stages in both band-stop chains
  designs.push_back({1, 1, 7, 3});  // the first-order stage before notch stages
  return designs;
}

DesignRequest requestFor(const Design& d, const std::string& folder) {
  DesignRequest r;
  r.fclass = d.fclass;
  r.ftopo = d.ftopo;
  r.ftype = d.ftype;
  r.order = std::to_string(d.order);
  r.lcorner = "1k";
  r.ucorner = "5k";
  r.spice = true;
  r.tpath = folder;
  // The planned stages are those of the halves; band sections are checked on
  // their own.
  r.bandForm = korvelin::BandForm::halves;
  return r;
}

std::string asWritten(const std::optional<korvelin::EngValue>& cell) {
  std::string text = korvelin::cellText(cell);
  for (auto at = text.find("\u00B5"); at != std::string::npos; at = text.find("\u00B5"))
    text.replace(at, 2, "u");
  return text;
}

std::vector<std::string> valuesOf(const TextTable& table, int row) {
  std::vector<std::string> values;
  for (std::size_t j = 1; j < table.at(static_cast<std::size_t>(row)).size(); ++j)
    values.push_back(asWritten(table[static_cast<std::size_t>(row)][j]));
  return values;
}

struct PlannedStage {
  const StageCircuit* circuit;  // none: a notch stage
  std::vector<std::string> values;
  std::string input;  // the net that feeds it
  std::string side;   // a summing stage's second input
};

// Names each stage's input: a chain from SignalIn.
void chain(std::vector<PlannedStage>& stages, std::size_t first) {
  for (std::size_t s = first; s < stages.size(); ++s)
    stages[s].input = s == first ? "SignalIn" : "OutStage" + std::to_string(s - 1);
}

// The stages the design must show, in chain order, with their values.
std::vector<PlannedStage> plannedStages(const Design& d, const TextTable& table) {
  using namespace spice_circuit;
  const bool mfb = d.ftopo == 1;
  const int n = d.order / 2;
  std::vector<PlannedStage> stages;
  // Chebyshev II and elliptic sections are notch stages in either topology.
  const bool notches = d.ftype == 3 || d.ftype == 4;
  const StageCircuit* low = notches ? nullptr : mfb ? &kFeedbackLowpass : &kSallenKeyLowpass;
  const StageCircuit* high = notches ? nullptr : mfb ? &kFeedbackHighpass : &kSallenKeyHighpass;
  if (d.fclass == 3) {
    // The lowpass chain, the highpass chain, both from SignalIn, and the sum.
    for (int s = 0; s < n; ++s) stages.push_back({low, valuesOf(table, s), "", ""});
    chain(stages, 0);
    for (int s = 0; s < n; ++s) stages.push_back({high, valuesOf(table, n + s), "", ""});
    chain(stages, static_cast<std::size_t>(n));
    stages.push_back({&kSumming, valuesOf(table, 2 * n), "OutStage" + std::to_string(2 * n - 1),
                      "OutStage" + std::to_string(n - 1)});
    return stages;
  }
  int row = 0;
  if (d.order % 2)
    stages.push_back({d.fclass == 0 ? &kFirstOrderLowpass : &kFirstOrderHighpass,
                      valuesOf(table, row++), "", ""});
  for (int s = 0; s < n; ++s)
    stages.push_back({d.fclass == 1 ? high : low, valuesOf(table, row++), "", ""});
  if (d.fclass == 2)
    for (int s = 0; s < n; ++s) stages.push_back({high, valuesOf(table, row++), "", ""});
  chain(stages, 0);
  return stages;
}

class SpiceConnectivity : public ::testing::TestWithParam<Design> {
 protected:
  void SetUp() override {
    const auto request = requestFor(GetParam(), folder.str());
    const auto outcome = korvelin::designValues(request);
    ASSERT_FALSE(outcome.table.empty()) << outcome.answer.message;
    table = outcome.table;
    korvelin::netlists(request);
    text = schematics_test::readFile(folder.path() / "MyFilter.asc");
    ASSERT_FALSE(text.empty());
    sheet = korvelin::testing::readAsc(text);
  }
  int net(const std::string& name) const {
    const auto found = sheet.netNamed(name);
    if (!found) throw std::runtime_error("no net named " + name);
    return *found;
  }

  schematics_test::ScratchFolder folder;
  TextTable table;
  std::string text;
  AscSchematic sheet;
};

TEST_P(SpiceConnectivity, EveryPinMeetsAnotherPin) {
  for (const auto& c : sheet.components)
    for (const auto& pin : c.pins)
      EXPECT_GE(sheet.nets[pin.net].pins.size(), 2u)
          << c.name << " pin " << pin.role << " at " << pin.at.x << "," << pin.at.y;
}

TEST_P(SpiceConnectivity, NoWireEndsOffTheCircuit) {
  // A wire whose net holds no pin is drawn beside the circuit, not into it.
  for (const auto& n : sheet.nets)
    if (n.wires > 0) {
      EXPECT_FALSE(n.pins.empty()) << "a net of wires only";
    }
}

TEST_P(SpiceConnectivity, StagesAreTheIntendedCircuitsInAChain) {
  const auto stages = plannedStages(GetParam(), table);
  std::multiset<int> claimed;
  for (std::size_t s = 0; s < stages.size(); ++s) {
    const auto* circuit = stages[s].circuit;
    SCOPED_TRACE("stage " + std::to_string(s) + ", " + (circuit ? circuit->kind : "notch stage"));
    const int side = stages[s].side.empty() ? -1 : net(stages[s].side);
    const int in = net(stages[s].input), out = net("OutStage" + std::to_string(s));
    const auto match =
        circuit ? spice_circuit::matchStage(sheet, *circuit, stages[s].values, in, out, net("0"),
                                            side)
                : spice_circuit::matchNotch(sheet, stages[s].values, in, out, net("0"));
    EXPECT_TRUE(match.found) << match.failure;
    claimed.insert(match.components.begin(), match.components.end());
  }
  EXPECT_FALSE(sheet.netNamed("OutStage" + std::to_string(stages.size())));
  // Every drawn part belongs to exactly one stage; the template's sources to none.
  for (int i = 0; i < static_cast<int>(sheet.components.size()); ++i) {
    const bool source = sheet.components[i].symbol == "voltage";
    EXPECT_EQ(claimed.count(i), source ? 0u : 1u) << sheet.components[i].name;
  }
}

TEST_P(SpiceConnectivity, TemplateSourcesDriveInputAndSupplies) {
  const struct {
    const char* name;
    const char* plus;
  } sources[] = {{"V1", "SignalIn"}, {"V2", "V+"}, {"V3", "V-"}};
  for (const auto& s : sources) {
    const auto* v = sheet.find(s.name);
    ASSERT_NE(v, nullptr) << s.name;
    EXPECT_EQ(v->netOf("+"), net(s.plus)) << s.name;
    EXPECT_EQ(v->netOf("-"), net("0")) << s.name;
  }
  // The supplies reach every op-amp, the input reaches the first stage.
  EXPECT_GE(sheet.nets[net("V+")].pins.size(), 2u);
  EXPECT_GE(sheet.nets[net("SignalIn")].pins.size(), 2u);
}

TEST_P(SpiceConnectivity, NamesAreDistinctAndNoMicroSign) {
  std::set<std::string> names;
  for (const auto& c : sheet.components) EXPECT_TRUE(names.insert(c.name).second) << c.name;
  EXPECT_EQ(text.find("\u00B5"), std::string::npos);
  EXPECT_EQ(text.find('\xB5'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Designs, SpiceConnectivity, ::testing::ValuesIn(designTable()),
                         [](const auto& info) { return nameOf(info.param); });

TEST(SpiceMicroSign, ValuesInMicroFaradAreWrittenWithU) {
  schematics_test::ScratchFolder folder;
  DesignRequest request = requestFor({0, 0, 4, 0}, folder.str());
  request.fc = "10";  // 10 Hz with 10 kOhm: capacitors in the microfarad range
  const auto outcome = korvelin::designValues(request);
  ASSERT_FALSE(outcome.table.empty());
  int micro = 0;
  for (const auto& row : outcome.table)
    for (const auto& cell : row)
      micro += korvelin::cellText(cell).find("\u00B5") != std::string::npos;
  ASSERT_GT(micro, 0);
  korvelin::netlists(request);
  const std::string text = schematics_test::readFile(folder.path() / "MyFilter.asc");
  EXPECT_EQ(text.find("\u00B5"), std::string::npos);
  // The first stage's feedback capacitor C2 shows its value in "u".
  const std::string feedback = asWritten(outcome.table[0][4]);
  EXPECT_NE(feedback.find('u'), std::string::npos);
  EXPECT_EQ(korvelin::testing::readAsc(text).find("C2")->value, feedback);
}

}  // namespace
