// The circuit curve built with real op-amps: every design's whole circuit
// against one nodal analysis of it with one-pole op-amps (nodal.h, its own
// model of the op-amp); with an ideal op-amp the closed forms as before; and
// the curves that show what pre-distortion buys, each against the nodal
// analysis of the values and op-amp it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Backend/notation.h"
#include "nodal.h"
#include "response/plot.h"
#include "response_fixture.h"
#include "stage_netlists.h"

namespace {

using korvelin::BandForm;
using korvelin::DesignRequest;
using korvelin::response::Curve;
using korvelin::response::Design;
using responsetest::Complex;
using responsetest::OnePole;
using responsetest::Stage;

constexpr double kTwoPi = 2 * std::numbers::pi;
// Below this the reference's own elimination no longer keeps the digits the
// comparison asks for; the stop bands compared reach far deeper than any
// requirement.
constexpr double kFloorDb = -160;

struct OpAmpCase {
  std::string name;
  responsetest::DesignCase design;
  // Every table row as drawn; empty for band sections, whose kinds the
  // engine chooses (Design::bandStages).
  std::vector<Stage> rows;
  std::string gbw = "1Meg", aol = "100";
};

void PrintTo(const OpAmpCase& c, std::ostream* os) { *os << c.name; }

DesignRequest requestOf(const OpAmpCase& c) {
  auto r = responsetest::requestOf(c.design);
  r.gbw = c.gbw;
  r.aol = c.aol;
  return r;
}

// The one-pole op-amp the case's fields describe, read here on their own.
OnePole onePoleOf(const OpAmpCase& c) {
  return {std::pow(10.0, std::stod(c.aol) / 20), *korvelin::cEEn(c.gbw)};
}

std::vector<Stage> rowsOf(const OpAmpCase& c, const Design& d) {
  if (!c.rows.empty()) return c.rows;
  std::vector<Stage> rows;
  for (const auto kind : d.bandStages) rows.push_back(responsetest::stageOf(kind));
  return rows;
}

// The design's values as the engine writes them for the request, read back,
// and the frequencies of the stages' zeros.
struct Built {
  Design design;
  std::vector<double> zeroHz;
};

Built designOf(const DesignRequest& request) {
  const auto outcome = korvelin::designValues(request);
  EXPECT_FALSE(outcome.table.empty()) << outcome.answer.message;
  const auto d = korvelin::response::readDesign(request, outcome.table);
  EXPECT_TRUE(d);
  return {d.value_or(Design{}), outcome.zeroHz};
}

// Within a hair of a zero on the frequency axis neither the curve (a mean of
// two values beside the point) nor the analysis keeps its digits.
bool nearAZero(double f, const std::vector<double>& zeroHz) {
  return std::any_of(zeroHz.begin(), zeroHz.end(),
                     [&](double z) { return z > 0 && std::abs(f / z - 1) < 0.01; });
}

// How far `curve` lies from the nodal analysis of `values` drawn as `rows`
// with `amp`, in dB, over the points where the analysis is above kFloorDb and
// away from the zeros; `compared` counts those points.
double worstAgainstNodes(const Curve& curve, const std::vector<double>& hz, const Built& built,
                         const std::vector<Stage>& rows, std::optional<OnePole> amp,
                         std::size_t& compared) {
  EXPECT_EQ(curve.magDb.size(), hz.size());
  double worst = 0;
  compared = 0;
  for (std::size_t i = 0; i < hz.size() && i < curve.magDb.size(); ++i) {
    if (nearAZero(hz[i], built.zeroHz)) continue;
    const Complex h = responsetest::designByNodes(rows, built.design.values, amp, {0, kTwoPi * hz[i]});
    const double db = 20 * std::log10(std::abs(h));
    if (!(db > kFloorDb)) continue;
    ++compared;
    worst = std::max(worst, std::abs(curve.magDb[i] - db));
  }
  return worst;
}

const OpAmpCase kCases[] = {
    {"SallenKeyButterworthLowpass5", {"", 0, 0, 0, "5"},
     {Stage::rcLowpass, Stage::skLowpass, Stage::skLowpass}},
    {"MfbLegendreLowpass4", {"", 0, 5, 1, "4"}, {Stage::mfbLowpass, Stage::mfbLowpass}},
    {"SallenKeyBesselHighpass3", {"", 1, 1, 0, "3"}, {Stage::rcHighpass, Stage::skHighpass}},
    {"MfbChebyshevIHighpass4SlowOpAmp", {"", 1, 2, 1, "4"},
     {Stage::mfbHighpass, Stage::mfbHighpass}, "300k", "80"},
    {"SallenKeyEllipticLowpass5", {"", 0, 4, 0, "5"}, {Stage::rcLowpass, Stage::notch, Stage::notch}},
    {"MfbChebyshevIIHighpass4LowGain", {"", 1, 3, 1, "4"}, {Stage::notch, Stage::notch}, "3Meg", "60"},
    {"SallenKeyButterworthBandpassHalves4", {"", 2, 0, 0, "4", BandForm::halves},
     {Stage::skLowpass, Stage::skLowpass, Stage::skHighpass, Stage::skHighpass}},
    {"MfbChebyshevIBandpassHalves4", {"", 2, 2, 1, "4", BandForm::halves},
     {Stage::mfbLowpass, Stage::mfbLowpass, Stage::mfbHighpass, Stage::mfbHighpass}},
    {"MfbButterworthBandstopHalves4", {"", 3, 0, 1, "4", BandForm::halves},
     {Stage::mfbLowpass, Stage::mfbLowpass, Stage::mfbHighpass, Stage::mfbHighpass, Stage::summing}},
    {"SallenKeyEllipticBandstopHalves4", {"", 3, 4, 0, "4", BandForm::halves},
     {Stage::notch, Stage::notch, Stage::notch, Stage::notch, Stage::summing}},
    {"SallenKeyButterworthBandpassSections3", {"", 2, 0, 0, "3", BandForm::sections}, {}},
    {"MfbBesselBandpassSections4", {"", 2, 1, 1, "4", BandForm::sections}, {}},
    {"SallenKeyEllipticBandpassSections4", {"", 2, 4, 0, "4", BandForm::sections}, {}},
    {"MfbChebyshevIIBandstopSections3", {"", 3, 3, 1, "3", BandForm::sections}, {}},
};

class OpAmpCircuit : public ::testing::TestWithParam<OpAmpCase> {};

// The circuit curve is the circuit with the request's op-amp, to a millionth
// of a decibel; an op-amp ignored, or the summing stage's loss left out, is
// hundredths of a decibel or more away.
TEST_P(OpAmpCircuit, IsTheNodalAnalysisWithOnePoleOpAmps) {
  const auto& c = GetParam();
  const Built built = designOf(requestOf(c));
  const Design& d = built.design;
  ASSERT_FALSE(d.values.empty());
  const auto rows = rowsOf(c, d);
  ASSERT_EQ(rows.size(), d.values.size()) << "the case's rows do not fit the design's table";
  const auto r = korvelin::response::evaluate(d, korvelin::response::defaultGrid(d, 20), 2);
  std::size_t compared = 0;
  EXPECT_LT(worstAgainstNodes(r.circuit, r.hz, built, rows, onePoleOf(c), compared), 1e-6);
  EXPECT_GT(compared, r.hz.size() * 3 / 4);
  // The op-amp shows: with ideal op-amps the same values are elsewhere.
  EXPECT_GT(worstAgainstNodes(r.circuit, r.hz, built, rows, std::nullopt, compared), 0.01);
}

// No op-amp named (the field empty, "ideal" in any case, or a text that names
// none): the closed forms of ideal op-amps, the same numbers for every such
// request whatever the open-loop gain says.
TEST_P(OpAmpCircuit, WithoutAnOpAmpIsTheIdealCircuit) {
  const auto& c = GetParam();
  auto request = requestOf(c);
  request.gbw.clear();
  const Built built = designOf(request);
  const Design& d = built.design;
  ASSERT_FALSE(d.values.empty());
  ASSERT_FALSE(d.opAmp);
  const auto rows = rowsOf(c, d);
  ASSERT_EQ(rows.size(), d.values.size());
  const auto grid = korvelin::response::defaultGrid(d, 20);
  const auto r = korvelin::response::evaluate(d, grid, 2);
  std::size_t compared = 0;
  EXPECT_LT(worstAgainstNodes(r.circuit, r.hz, built, rows, std::nullopt, compared), 1e-6);
  EXPECT_GT(compared, r.hz.size() * 3 / 4);
  const auto table = korvelin::designValues(request).table;
  for (const auto& [gbw, aol] : {std::pair{"ideal", "100"}, {" Ideal ", "40"}, {"", "junk"}}) {
    request.gbw = gbw;
    request.aol = aol;
    const auto same = korvelin::response::readDesign(request, table);
    ASSERT_TRUE(same) << "GBW '" << gbw << "'";
    EXPECT_FALSE(same->opAmp) << "GBW '" << gbw << "'";
    const auto again = korvelin::response::evaluate(*same, grid, 2);
    EXPECT_EQ(again.circuit.magDb, r.circuit.magDb) << "GBW '" << gbw << "'";
    EXPECT_EQ(again.circuit.phaseDeg, r.circuit.phaseDeg) << "GBW '" << gbw << "'";
  }
}

// What pre-distortion buys: the circuit's own values with ideal op-amps, and
// the design made for ideal op-amps built with the op-amp, each the nodal
// analysis of exactly that.
TEST_P(OpAmpCircuit, ComparisonCurvesAreTheirCircuits) {
  const auto& c = GetParam();
  const auto request = requestOf(c);
  const Built built = designOf(request);
  const Design& d = built.design;
  ASSERT_FALSE(d.values.empty());
  const auto uncompensated = korvelin::response::uncompensatedDesign(request);
  ASSERT_TRUE(uncompensated);
  EXPECT_FALSE(uncompensated->opAmp);
  auto idealRequest = request;
  idealRequest.gbw.clear();
  const Built ideal = designOf(idealRequest);
  ASSERT_EQ(ideal.design.values, uncompensated->values);
  const auto r0 = korvelin::response::evaluate(d, korvelin::response::defaultGrid(d, 20), 2);
  auto r = r0;
  korvelin::response::compareOpAmps(r, d, *uncompensated);
  EXPECT_EQ(r.circuit.magDb, r0.circuit.magDb) << "the circuit curve stays";
  std::size_t compared = 0;
  EXPECT_LT(worstAgainstNodes(r.circuitIdealOpAmp, r.hz, built, rowsOf(c, d), std::nullopt, compared),
            1e-6);
  EXPECT_GT(compared, r.hz.size() * 3 / 4);
  EXPECT_LT(worstAgainstNodes(r.withoutPredistortion, r.hz, ideal, rowsOf(c, ideal.design),
                              onePoleOf(c), compared),
            1e-6);
  EXPECT_GT(compared, r.hz.size() * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Designs, OpAmpCircuit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// A design without an op-amp, or without values, has nothing to compare; a
// table that does not fit the uncompensated design's stages gives no curve
// rather than a wrong one.
TEST(OpAmpComparison, AddsOnlyWhatTheDesignsHold) {
  const OpAmpCase& c = kCases[0];
  auto request = requestOf(c);
  const Design d = designOf(request).design;
  const auto uncompensated = korvelin::response::uncompensatedDesign(request);
  ASSERT_TRUE(uncompensated);
  const auto grid = korvelin::response::defaultGrid(d, 10);

  Design ideal = d;
  ideal.opAmp.reset();
  auto r = korvelin::response::evaluate(ideal, grid, 2);
  korvelin::response::compareOpAmps(r, ideal, *uncompensated);
  EXPECT_TRUE(r.circuitIdealOpAmp.magDb.empty());
  EXPECT_TRUE(r.withoutPredistortion.magDb.empty());

  const auto preview = korvelin::response::readDesign(request, {});
  ASSERT_TRUE(preview && preview->opAmp);
  r = korvelin::response::evaluate(*preview, grid, 2);
  korvelin::response::compareOpAmps(r, *preview, *uncompensated);
  EXPECT_TRUE(r.circuitIdealOpAmp.magDb.empty());

  Design shortened = *uncompensated;
  shortened.values.pop_back();
  r = korvelin::response::evaluate(d, grid, 2);
  korvelin::response::compareOpAmps(r, d, shortened);
  EXPECT_EQ(r.circuitIdealOpAmp.magDb.size(), r.hz.size());
  EXPECT_TRUE(r.withoutPredistortion.magDb.empty());
}

// A ladder has no op-amp, whatever the fields say.
TEST(OpAmpComparison, LadderIgnoresTheOpAmp) {
  auto request = responsetest::requestOf({"ladder", 0, 0, 2, "5"});
  request.gbw = "1Meg";
  const Design d = designOf(request).design;
  EXPECT_FALSE(d.opAmp);
  request.gbw.clear();
  const Design plain = designOf(request).design;
  const auto grid = korvelin::response::defaultGrid(d, 10);
  EXPECT_EQ(korvelin::response::evaluate(d, grid, 2).circuit.magDb,
            korvelin::response::evaluate(plain, grid, 2).circuit.magDb);
}

// The comparison curves in every frequency plot and the SVG: dashed, after
// the circuit, each with its legend entry; without them the plot is as before.
TEST(OpAmpComparison, PlotsDashedWithLegend) {
  const OpAmpCase& c = kCases[0];
  const auto request = requestOf(c);
  const Design d = designOf(request).design;
  const auto uncompensated = korvelin::response::uncompensatedDesign(request);
  ASSERT_TRUE(uncompensated);
  auto r = korvelin::response::evaluate(d, korvelin::response::defaultGrid(d, 10), 2);
  using korvelin::response::Quantity;
  EXPECT_EQ(korvelin::response::plotOf(r, d, Quantity::magnitude, std::nullopt).series.size(), 2u);
  korvelin::response::compareOpAmps(r, d, *uncompensated);
  for (const auto q : {Quantity::magnitude, Quantity::phase, Quantity::delay}) {
    const auto plot = korvelin::response::plotOf(r, d, q, std::nullopt);
    ASSERT_EQ(plot.series.size(), 4u) << plot.title;
    const char* labels[] = {"ideal", "circuit", "circuit, ideal op-amp", "without pre-distortion"};
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(plot.series[k].label, labels[k]);
      EXPECT_EQ(plot.series[k].dashed, k > 0) << labels[k];
      EXPECT_EQ(plot.series[k].y.size(), r.hz.size()) << labels[k];
    }
    EXPECT_EQ(plot.series[2].y, q == Quantity::magnitude ? r.circuitIdealOpAmp.magDb
                                : q == Quantity::phase   ? r.circuitIdealOpAmp.phaseDeg
                                                         : r.circuitIdealOpAmp.delayS);
  }
  const std::string svg = korvelin::response::svgDocument(
      korvelin::response::plotOf(r, d, Quantity::magnitude, std::nullopt));
  for (const char* label : {">circuit, ideal op-amp<", ">without pre-distortion<"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  std::size_t dashed = 0;
  for (auto at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
    dashed += svg.substr(at, svg.find("points=", at) - at).find("stroke-dasharray") != std::string::npos;
  EXPECT_EQ(dashed, 3u);
}

}  // namespace

namespace {

// Whatever the fields hold, an op-amp read from them gives curves of the
// grid's length and plots, without a throw: a gain-bandwidth of a
// femtohertz or of 1e300 Hz, a gain of barely one.
TEST(OpAmpFields, ExtremeOpAmpsStillGiveAPlot) {
  auto request = responsetest::requestOf({"extreme", 3, 4, 0, "4", BandForm::halves});
  const auto table = korvelin::designValues(request).table;
  ASSERT_FALSE(table.empty());
  for (const auto& [gbw, aol] : {std::pair{"1f", "100"}, {"1e300", "100"}, {"1Meg", "0.001"},
                                 {"1e-300", "200"}}) {
    request.gbw = gbw;
    request.aol = aol;
    const auto d = korvelin::response::readDesign(request, table);
    ASSERT_TRUE(d) << gbw;
    ASSERT_TRUE(d->opAmp) << gbw << " " << aol;
    const auto uncompensated = korvelin::response::uncompensatedDesign(request);
    ASSERT_TRUE(uncompensated);
    auto r = korvelin::response::evaluate(*d, korvelin::response::defaultGrid(*d, 10), 2);
    korvelin::response::compareOpAmps(r, *d, *uncompensated);
    for (const auto* curve : {&r.circuit, &r.circuitIdealOpAmp, &r.withoutPredistortion})
      EXPECT_EQ(curve->magDb.size(), r.hz.size()) << gbw;
    const auto plot = korvelin::response::plotOf(r, *d, korvelin::response::Quantity::magnitude,
                                                 std::nullopt);
    EXPECT_EQ(plot.series.size(), 4u) << gbw;
    EXPECT_NE(korvelin::response::svgDocument(plot).find("</svg>"), std::string::npos) << gbw;
  }
}

}  // namespace
