// One name per part: for every kind of design, each part the text report
// names is found under that designator, with the same value, in the KiCad
// legacy schematic, the KiCad 6+ file, the LTspice drawing, the netlist and
// the window's stage table; the report's stage numbers are those of the
// schematics (stage n draws on the nets of OutStage<n-1>), of the bill of
// materials and of the window; and the bill of materials lists exactly the
// parts the schematic draws.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "asc_netlist.h"
#include "kicad_netlist.h"
#include "kicad_sch_reader.h"
#include "placed_symbols.h"
#include "response/response.h"
#include "scratch_folder.h"
#include "written_parts.h"

namespace {

using korvelin::DesignRequest;
using namespace korvelin::testing;
using namespace written_parts;

struct Design {
  const char* name;
  int fclass;  // 0 lp, 1 hp, 2 bp, 3 bs
  int ftopo;   // 0 sk, 1 mfb, 2 lum
  int ftype;   // 0 but, 1 bes, 2 ch1, 3 ch2, 4 ell, 5 leg
  int order;
  const char* series = "exact";
};

void PrintTo(const Design& d, std::ostream* os) { *os << d.name; }

// Every class in both active topologies (odd orders, notch stages in both
// halves, the band-stop summer after plain and after notch stages), ladders
// of every class with and without tanks, and designs on standard values.
const Design kDesigns[] = {
    {"LowpassSallenKeyOrder2", 0, 0, 0, 2},
    {"LowpassSallenKeyOdd", 0, 0, 2, 5},
    {"LowpassFeedbackOdd", 0, 1, 5, 7},
    {"HighpassSallenKeyOdd", 1, 0, 1, 3},
    {"HighpassFeedbackOrder4", 1, 1, 0, 4},
    {"LowpassNotchSallenKeyOdd", 0, 0, 4, 5},
    {"HighpassNotchFeedbackOdd", 1, 1, 3, 7},
    {"BandPassSallenKey", 2, 0, 0, 4},
    {"BandPassFeedbackOrder6", 2, 1, 2, 6},
    {"BandPassNotchFeedback", 2, 1, 3, 6},
    {"BandStopSallenKey", 3, 0, 0, 4},
    {"BandStopFeedback", 3, 1, 5, 6},
    {"BandStopNotchSallenKey", 3, 0, 4, 4},
    {"BandStopNotchFeedback", 3, 1, 3, 6},
    {"LowpassLadderOdd", 0, 2, 0, 3},
    {"HighpassLadderEven", 1, 2, 2, 4},
    {"BandPassLadderOdd", 2, 2, 1, 3},
    {"BandStopLadder", 3, 2, 0, 4},
    {"LowpassEllipticLadder", 0, 2, 4, 5},
    {"HighpassEllipticLadderEven", 1, 2, 4, 6},
    {"BandPassEllipticLadder", 2, 2, 4, 5},
    {"BandStopInverseChebyshevLadder", 3, 2, 3, 4},
    {"BandStopNotchFeedbackE12", 3, 1, 4, 4, "E12"},
    {"LowpassSallenKeyOddE6", 0, 0, 1, 5, "E6"},
    {"LowpassEllipticLadderE24", 0, 2, 4, 5, "E24"},
};

// The window's stage table: designator -> value text and stage.
std::map<std::string, std::pair<std::string, int>> windowParts(
    const std::vector<korvelin::response::StageRow>& rows) {
  std::map<std::string, std::pair<std::string, int>> parts;
  for (const auto& row : rows)
    for (const auto& text : row.parts) {
      const auto eq = text.find(" = ");
      std::string value = text.substr(eq + 3);
      for (const std::string unit : {"\u03A9", "F", "H"})
        if (value.ends_with(unit)) value.resize(value.size() - unit.size());
      parts[text.substr(0, eq)] = {value, row.stage};
    }
  return parts;
}

class OneNamePerPart : public ::testing::TestWithParam<Design> {
 protected:
  void SetUp() override {
    const Design& d = GetParam();
    request_.fclass = d.fclass;
    request_.ftopo = d.ftopo;
    request_.ftype = d.ftype;
    request_.order = std::to_string(d.order);
    request_.lcorner = "1k";
    request_.ucorner = "5k";
    request_.series = d.series;
    // Band designs as their lowpass and highpass halves: band sections have
    // tests of their own.
    request_.bandForm = korvelin::BandForm::halves;
    request_.kicad = request_.kicadSch = request_.spice = request_.netlist = true;
    request_.ptxt = request_.bom = true;
    request_.tpath = folder_.str();
    request_.tname = "F";
    std::ostringstream quiet;  // the engine dumps tables on standard output
    auto* console = std::cout.rdbuf(quiet.rdbuf());
    const auto answer = korvelin::netlists(request_);
    table_ = korvelin::designValues(request_).table;
    std::cout.rdbuf(console);
    ASSERT_TRUE(schematics_test::fs::exists(folder_.path() / "F-bom.csv")) << answer.message;
    ASSERT_FALSE(table_.empty());
    report_ = readReport(read("F.txt"));
    ASSERT_FALSE(report_.parts.empty()) << read("F.txt");
    legacy_ = kicadParts(kicad::readNetlistFile((folder_.path() / "F.sch").string()).sheet());
  }

  std::string read(const char* file) const { return schematics_test::readFile(folder_.path() / file); }
  bool ladder() const { return GetParam().ftopo == 2; }

  schematics_test::ScratchFolder folder_;
  DesignRequest request_;
  korvelin::TextTable table_;
  ReportParts report_;
  Parts legacy_;
};

// Every part the report names is found in each file under its designator,
// with its value; and the report names every resistor, capacitor and
// inductor the schematic draws.
TEST_P(OneNamePerPart, ReportDesignatorsAreTheSchematicsDesignators) {
  const std::pair<const char*, Parts> files[] = {
      {"F.sch", legacy_},
      {"F.kicad_sch", kicadParts(kicad::readSexprSheet(read("F.kicad_sch")))},
      {"F.asc", ascParts(readAsc(read("F.asc")))},
      {"F.cir", cirParts(read("F.cir"))}};
  for (const auto& [file, parts] : files) {
    SCOPED_TRACE(file);
    for (const auto& [name, shown] : report_.parts) {
      const auto found = parts.find(name);
      ASSERT_NE(found, parts.end()) << name << " is not in " << file;
      EXPECT_TRUE(sameValue(shown.value, found->second.value))
          << name << ": " << shown.value << " in the report, " << found->second.value;
    }
  }
  std::set<std::string> drawn, listed;
  for (const auto& [name, shown] : legacy_)
    if (name[0] != 'U') drawn.insert(name);
  for (const auto& [name, shown] : report_.parts) listed.insert(name);
  EXPECT_EQ(listed, drawn);
}

// Stage n of the report, the bill of materials and the window is the stage
// whose nets the schematics call S<n-1>_... and OutStage<n-1>.
TEST_P(OneNamePerPart, StageNumbersAgree) {
  const auto bom = readBom(read("F-bom.csv"));
  const auto rows =
      korvelin::response::stageRows(*korvelin::response::readDesign(request_, table_), table_);
  const auto window = windowParts(rows);
  const auto netlist = cirParts(read("F.cir"));
  for (const auto& [name, stage] : report_.stage) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(bom.count(name));
    EXPECT_EQ(bom.at(name).stage, stage);
    ASSERT_TRUE(window.count(name));
    EXPECT_EQ(window.at(name).first, report_.parts.at(name).value);
    EXPECT_EQ(window.at(name).second, stage);
    if (ladder()) {
      EXPECT_EQ(stage, 1);
      continue;
    }
    EXPECT_TRUE(onStageNets(netlist.at(name), stage))
        << name << " of stage " << stage << " touches none of its nets";
  }
  // Op-amps are numbered alike: each sits on its own stage's nets.
  for (const auto& [name, row] : bom) {
    if (row.kind == "op-amp") {
      EXPECT_TRUE(onStageNets(netlist.at(name), row.stage)) << name;
    }
  }
}

// The bill of materials lists exactly the parts of the schematic, each with
// the value it writes, its kind and the design's series.
TEST_P(OneNamePerPart, BillOfMaterialsIsTheSchematicsParts) {
  const auto bom = readBom(read("F-bom.csv"));
  std::set<std::string> listed, drawn;
  for (const auto& [name, row] : bom) listed.insert(name);
  for (const auto& [name, shown] : legacy_) drawn.insert(name);
  EXPECT_EQ(listed, drawn);
  const std::map<char, std::string> kinds{
      {'R', "resistor"}, {'C', "capacitor"}, {'L', "inductor"}, {'U', "op-amp"}};
  for (const auto& [name, row] : bom) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(legacy_.count(name));
    EXPECT_EQ(row.value, legacy_.at(name).value);
    EXPECT_EQ(row.kind, kinds.at(name[0]));
    const bool termination = ladder() && name[0] == 'R';
    EXPECT_EQ(row.series, name[0] == 'U' ? "" : termination ? "exact" : GetParam().series);
  }
  // Each part's footprint is the one its KiCad symbols carry.
  const auto placed = kicad::readPlacedLegacy(read("F.sch"), read("F-cache.lib"));
  for (const auto& symbol : placed.symbols) {
    if (!bom.count(symbol.reference)) continue;
    EXPECT_NE(bom.at(symbol.reference).footprint, "") << symbol.reference;
    EXPECT_EQ(bom.at(symbol.reference).footprint, symbol.fields.at("Footprint")) << symbol.reference;
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, OneNamePerPart, ::testing::ValuesIn(kDesigns),
                         [](const ::testing::TestParamInfo<Design>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
