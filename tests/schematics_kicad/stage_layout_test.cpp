// Where the active and summing stages put their parts, which designators
// and values the parts get, and how the stages chain on the sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kicad_fixture.h"
#include "log_capture.h"

namespace kicad_test {
namespace {

using korvelin::testing::kicad::Component;
using korvelin::testing::kicad::Netlist;
using korvelin::testing::kicad::Point;
using korvelin::testing::kicad::Sheet;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr std::array<int, 4> kFlat{0, -1, -1, 0};
constexpr std::array<int, 4> kUpright{-1, 0, 0, 1};

// Reference, value, anchor and orientation of one expected part.
struct Placed {
  std::string reference, value;
  long long x, y;
  std::array<int, 4> matrix;
};

std::vector<Placed> placedParts(const Sheet& sheet) {
  std::vector<Placed> parts;
  for (const auto& c : sheet.components)
    parts.push_back({c.reference, c.value, c.anchor.x, c.anchor.y, c.matrix});
  return parts;
}

MATCHER_P5(IsPlaced, reference, value, x, y, matrix, "") {
  return arg.reference == reference && arg.value == value && arg.x == x && arg.y == y &&
         arg.matrix == matrix;
}

constexpr std::array<int, 4> kOpAmp{1, 0, 0, 1};
constexpr std::array<int, 4> kGround{1, 0, 0, -1};

std::vector<std::string> labelNames(const Sheet& sheet) {
  std::vector<std::string> names;
  for (const auto& l : sheet.labels) names.push_back(l.name);
  return names;
}

const korvelin::testing::kicad::Label* labelAt(const Sheet& sheet, Point p) {
  for (const auto& l : sheet.labels)
    if (l.at == p) return &l;
  return nullptr;
}

TEST(ActiveStages, OrderOneLowpassIsTheFirstOrderStageInBothTopologies) {
  for (const std::string arch : {"sk", "mfb"}) {
    const Netlist n = drawNetlist(arch, "lp", 1);
    const Sheet& s = n.sheet();
    EXPECT_THAT(placedParts(s), ElementsAre(IsPlaced("R1", "v0.1", 3400, 1900, kFlat),
                                            IsPlaced("C1", "v0.2", 3800, 2350, kUpright),
                                            IsPlaced("U1", "", 4350, 1800, kOpAmp),
                                            IsPlaced("#PWR01", "", 3800, 2600, kGround)))
        << arch;
    int inputWires = 0;
    for (const auto& w : s.wires) inputWires += w.a == Point{900, 1900};
    EXPECT_EQ(inputWires, 1) << arch;
    EXPECT_EQ(s.wires.front().a, (Point{900, 1900}));
    EXPECT_EQ(s.wires.front().b, (Point{3250, 1900}));
    EXPECT_EQ(s.wires.size(), 11u) << arch;
    EXPECT_EQ(s.junctions.size(), 3u) << arch;
    EXPECT_THAT(labelNames(s), ElementsAre("SignalIn", "OutStage0", "V+", "V-")) << arch;
  }
}

TEST(ActiveStages, OrderOneHighpassPutsTheCapacitorInSeries) {
  const Sheet s = drawNetlist("sk", "hp", 1).sheet();
  EXPECT_THAT(placedParts(s), ElementsAre(IsPlaced("C1", "v0.1", 3400, 1900, kFlat),
                                          IsPlaced("R1", "v0.2", 3800, 2350, kUpright),
                                          IsPlaced("U1", "", 4350, 1800, kOpAmp),
                                          IsPlaced("#PWR01", "", 3800, 2600, kGround)));
}

TEST(ActiveStages, OrderThreeMfbLowpassFollowsTheFirstOrderStage) {
  const Netlist n = drawNetlist("mfb", "lp", 3);
  const auto parts = placedParts(n.sheet());
  ASSERT_EQ(parts.size(), 12u);
  EXPECT_THAT(std::vector<Placed>(parts.begin() + 4, parts.end()),
              ElementsAre(IsPlaced("R4", "v1.1", 2350 + 4350, 1900, kFlat),
                          IsPlaced("R5", "v1.2", 3400 + 4350, 1900, kFlat),
                          IsPlaced("C3", "v1.3", 3800 + 4350, 1500, kUpright),
                          IsPlaced("C4", "v1.4", 2850 + 4350, 2300, kUpright),
                          IsPlaced("R6", "v1.5", 3400 + 4350, 1100, kFlat),
                          IsPlaced("U2", "", 4350 + 4350, 2000, kOpAmp),
                          IsPlaced("#PWR03", "", 2850 + 4350, 2600, kGround),
                          IsPlaced("#PWR04", "", 3800 + 4350, 2600, kGround)));
  EXPECT_THAT(n.sheet().junctions, ::testing::Contains(Point{5250, 1900}));
  EXPECT_EQ(labelAt(n.sheet(), {5250, 1900})->name, "OutStage0");
}

TEST(ActiveStages, MfbHighpassSwapsTheUprightParts) {
  const auto parts = placedParts(drawNetlist("mfb", "hp", 2).sheet());
  EXPECT_THAT(parts, ::testing::Contains(IsPlaced("R1", "v0.3", 2850, 2300, kUpright)));
  EXPECT_THAT(parts, ::testing::Contains(IsPlaced("R2", "v0.4", 3800, 1500, kUpright)));
  EXPECT_THAT(parts, ::testing::Contains(IsPlaced("C3", "v0.5", 3400, 1100, kFlat)));
}

// Seven stages take A3 in rows of three (A4 holds four stages at most).
TEST(ActiveStages, OrderFourteenWrapsOntoASecondRowChainedByLabel) {
  const Netlist n = drawNetlist("sk", "lp", 14);
  const Sheet& s = n.sheet();
  EXPECT_THAT(placedParts(s), ::testing::Contains(IsPlaced("U4", "", 4350, 1800 + 2100, kOpAmp)));
  EXPECT_THAT(placedParts(s),
              ::testing::Contains(IsPlaced("R7", "v3.1", 2350, 1900 + 2100, kFlat)));
  ASSERT_NE(labelAt(s, {900, 4000}), nullptr);
  EXPECT_EQ(labelAt(s, {900, 4000})->name, "OutStage2");
  ASSERT_NE(labelAt(s, {5250 + 8700, 1900}), nullptr);
  EXPECT_EQ(labelAt(s, {5250 + 8700, 1900})->name, "OutStage2");
  // No input label inside a row: the stages there touch instead.
  EXPECT_EQ(labelAt(s, {900 + 4350, 1900})->name, "OutStage0");
  EXPECT_EQ(n.netOf("U3", "out"), n.netOf("R7", "1"));
}

struct DesignatorCase {
  std::string arch;
  int stage;
  std::vector<std::string> references;
};

TEST(ActiveStages, BandPassHighpassHalfSkipsDesignatorsByTheLabelOffset) {
  const std::vector<DesignatorCase> cases = {
      {"sk", 0, {"R1", "R2", "C1", "C2", "U1", "#PWR01"}},
      {"sk", 1, {"R3", "R4", "C3", "C4", "U2", "#PWR02"}},
      {"sk", 2, {"C7", "C8", "R7", "R8", "U3", "#PWR03"}},
      {"sk", 3, {"C10", "C11", "R10", "R11", "U4", "#PWR04"}},
      {"mfb", 2, {"C9", "C10", "R7", "R8", "C11", "U3", "#PWR05", "#PWR06"}},
  };
  for (const auto& c : cases) {
    const Sheet s = drawNetlist(c.arch, "bp", 4).sheet();
    const std::size_t per = c.arch == "sk" ? 6 : 8;
    ASSERT_EQ(s.components.size(), 4 * per);
    std::vector<std::string> refs;
    for (std::size_t i = per * c.stage; i < per * (c.stage + 1); ++i)
      refs.push_back(s.components[i].reference);
    EXPECT_EQ(refs, c.references) << c.arch << " stage " << c.stage;
  }
}

TEST(ActiveStages, BandPassOfOrderSixChainsItsHalvesAcrossTheRows) {
  const Netlist n = drawNetlist("mfb", "bp", 6);
  const Sheet& s = n.sheet();
  ASSERT_NE(labelAt(s, {900, 4000}), nullptr);
  EXPECT_EQ(labelAt(s, {900, 4000})->name, "OutStage2");
  // Stage 3 is the first highpass stage: capacitors in series, values of row 3.
  EXPECT_THAT(placedParts(s), ::testing::Contains(IsPlaced("C13", "v3.1", 2350, 4000, kFlat)));
  EXPECT_THAT(placedParts(s), ::testing::Contains(IsPlaced("R10", "v3.3", 2850, 4400, kUpright)));
}

// Order 2: the lowpass stage in cell 0, the highpass stage from SignalIn on
// the next row, the summing stage beside it.
TEST(BandStopStages, SallenKeyOrderTwoChainsAndSum) {
  const Sheet s = drawNetlist("sk", "bs", 2).sheet();
  EXPECT_THAT(placedParts(s),
              ::testing::IsSupersetOf(
                  {IsPlaced("R1", "v0.1", 2350, 1900, kFlat),
                   IsPlaced("C4", "v1.1", 2350, 1900 + 2100, kFlat),
                   IsPlaced("R4", "v1.3", 3800, 2350 + 2100, kUpright),
                   IsPlaced("R7", "v2.1", 3400 + 4350, 1900 + 2100, kFlat),
                   IsPlaced("R8", "v2.2", 3400 + 4350, 1500 + 2100, kFlat),
                   IsPlaced("R9", "v2.3", 4400 + 4350, 1100 + 2100, kFlat),
                   IsPlaced("U3", "", 4350 + 4350, 2000 + 2100, kOpAmp),
                   IsPlaced("#PWR05", "", 3800 + 4350, 2600 + 2100, kGround)}));
  EXPECT_THAT(labelNames(s), ::testing::ElementsAre("SignalIn", "OutStage0", "V+", "V-",
                                                    "SignalIn", "OutStage1", "V+", "V-",
                                                    "OutStage0", "OutStage2", "V+", "V-"));
  ASSERT_NE(labelAt(s, {900, 1900 + 2100}), nullptr);
  EXPECT_EQ(labelAt(s, {900, 1900 + 2100})->name, "SignalIn");
  ASSERT_NE(labelAt(s, {2850 + 4350, 1500 + 2100}), nullptr);
  EXPECT_EQ(labelAt(s, {2850 + 4350, 1500 + 2100})->name, "OutStage0");
}

// Order 8: four lowpass stages over two rows, four highpass stages from row 2,
// and the summing stage in row 3 beside the last highpass stage.
TEST(BandStopStages, OrderEightWrapsBothChains) {
  for (const std::string arch : {"sk", "mfb"}) {
    const Sheet s = drawNetlist(arch, "bs", 8).sheet();
    ASSERT_NE(labelAt(s, {900, 1900 + 2100}), nullptr) << arch;
    EXPECT_EQ(labelAt(s, {900, 1900 + 2100})->name, "OutStage2") << arch;
    ASSERT_NE(labelAt(s, {900, 1900 + 2 * 2100}), nullptr) << arch;
    EXPECT_EQ(labelAt(s, {900, 1900 + 2 * 2100})->name, "SignalIn") << arch;
    ASSERT_NE(labelAt(s, {900, 1900 + 3 * 2100}), nullptr) << arch;
    EXPECT_EQ(labelAt(s, {900, 1900 + 3 * 2100})->name, "OutStage6") << arch;
    EXPECT_THAT(placedParts(s), ::testing::Contains(IsPlaced("U9", "", 4350 + 4350,
                                                             2000 + 3 * 2100, kOpAmp)))
        << arch;
    ASSERT_NE(labelAt(s, {5250 + 4350, 1900 + 3 * 2100}), nullptr) << arch;
    EXPECT_EQ(labelAt(s, {5250 + 4350, 1900 + 3 * 2100})->name, "OutStage8") << arch;
  }
}

TEST(Drawings, RecordsComeAsComponentsThenWiresThenJunctionsThenLabels) {
  for (const std::string fclass : {"lp", "hp"}) {
    const std::string text = drawSheet("sk", fclass, namedTable("sk", fclass, 2), 2).text;
    const auto lastComp = text.rfind("$EndComp");
    const auto firstWire = text.find("Wire Wire Line");
    const auto lastWire = text.rfind("Wire Wire Line");
    const auto firstDot = text.find("Connection ~");
    const auto lastDot = text.rfind("Connection ~");
    const auto firstLabel = text.find("Text Label");
    EXPECT_LT(lastComp, firstWire) << fclass;
    EXPECT_LT(lastWire, firstDot) << fclass;
    EXPECT_LT(lastDot, firstLabel) << fclass;
    EXPECT_EQ(text.substr(0, 5), "HEAD\n");
    EXPECT_EQ(text.substr(text.size() - 12), "$EndSCHEMATC");
  }
}

TEST(Drawings, TooFewValuesFailTheWholeFile) {
  struct Case {
    std::string arch, fclass, phrase;
  };
  for (const auto& c : {Case{"sk", "lp", "failed in draw_active_stage"},
                        Case{"mfb", "hp", "failed in draw_active_stage"},
                        Case{"sk", "bs", "failed in draw_summing_stage"},
                        Case{"mfb", "bs", "failed in draw_summing_stage"}}) {
    auto table = namedTable(c.arch, c.fclass, 2);
    table.back().pop_back();
    korvelin::testing::LogCapture log;
    const Drawn d = drawSheet(c.arch, c.fclass, table, 2);
    EXPECT_EQ(d.text, "") << c.arch << c.fclass;
    EXPECT_EQ(log.countContaining(c.phrase), 1u) << c.arch << c.fclass;
    EXPECT_EQ(log.countContaining("Failed in createSceme"), 1u);
  }
}

TEST(Drawings, StampsContinueAcrossSchematics) {
  const Sheet first = drawNetlist("sk", "lp", 2).sheet();
  const Sheet second = drawNetlist("sk", "lp", 2).sheet();
  const auto last = std::stoull(first.components.back().stamp, nullptr, 16);
  EXPECT_EQ(std::stoull(second.components.front().stamp, nullptr, 16), last + 1);
  for (std::size_t i = 1; i < second.components.size(); ++i)
    EXPECT_EQ(std::stoull(second.components[i].stamp, nullptr, 16), last + 1 + i);
}

}  // namespace
}  // namespace kicad_test
