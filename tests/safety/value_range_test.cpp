// Component values beyond what engineering notation writes (below 1y, from
// 1000Y on) are refused by name before any file exists; values at the edge
// of the notation are written as numbers every file can read.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "Backend/Backend.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvelin::DesignRequest;

struct RangeCase {
  const char* name;
  std::function<void(DesignRequest&)> change;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class BeyondNotation : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BeyondNotation, RefusedByNameWithNothingWritten) {
  schematics_test::ScratchFolder out;
  DesignRequest r;
  r.kicad = r.spice = r.ptxt = r.netlist = r.kicadSch = true;
  r.tpath = out.str();
  GetParam().change(r);
  const auto answer = korvelin::netlists(r);
  EXPECT_EQ(answer.code, -1);
  EXPECT_TRUE(answer.message.starts_with("Sorry, this design needs a component value of "))
      << answer.message;
  EXPECT_NE(answer.message.find("beyond what a schematic can hold (1y to 999Y)"), std::string::npos)
      << answer.message;
  EXPECT_TRUE(fs::is_empty(out.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BeyondNotation,
    ::testing::Values(
        RangeCase{"CutoffOf1e30Hz", [](DesignRequest& r) { r.fc = "1e30"; }},
        RangeCase{"CutoffOf1Yotta", [](DesignRequest& r) { r.fc = "1Y"; }},
        RangeCase{"CutoffOf1e300Hz", [](DesignRequest& r) { r.fc = "1e300"; }},
        RangeCase{"ResistorOf1e28", [](DesignRequest& r) { r.CV = "1e28"; }},
        RangeCase{"LadderAt1eMinus30Hz",
                  [](DesignRequest& r) {
                    r.ftopo = 2;
                    r.fc = "1e-30";
                  }},
        RangeCase{"EllipticLadderAt1e30Hz",
                  [](DesignRequest& r) {
                    r.ftopo = 2;
                    r.ftype = 4;
                    r.order = "5";
                    r.fc = "1e30";
                  }},
        RangeCase{"BandPassAt1e30Hz",
                  [](DesignRequest& r) {
                    r.fclass = 2;
                    r.lcorner = "1e30";
                    r.ucorner = "2e30";
                  }},
        RangeCase{"BandStopNotchesAt1eMinus35Hz",
                  [](DesignRequest& r) {
                    r.fclass = 3;
                    r.ftype = 3;
                    r.lcorner = "1e-35";
                    r.ucorner = "2e-35";
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A 100Y resistor at 10^-20 Hz: odd, but every value has its prefix, and no
// file holds a text that a reader could not take as a number.
TEST(EdgeOfNotation, WrittenWithPrefixesOnly) {
  schematics_test::ScratchFolder out;
  DesignRequest r;
  r.kicad = r.spice = r.ptxt = r.netlist = r.kicadSch = true;
  r.tpath = out.str();
  r.CV = "100Y";
  r.fc = "1e-20";
  const auto answer = korvelin::netlists(r);
  ASSERT_NE(answer.message.find("Large component value"), std::string::npos) << answer.message;
  const std::string report = schematics_test::readFile(out.path() / "MyFilter.txt");
  EXPECT_NE(report.find("100.0Y"), std::string::npos) << report;
  for (const auto& entry : fs::directory_iterator(out.path())) {
    const std::string text = schematics_test::readFile(entry.path());
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(\b(None|inf|nan)\b)"))) << entry.path();
  }
}

}  // namespace
