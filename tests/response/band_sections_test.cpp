// Band designs: the ideal of every active band design is the band transform
// of its prototype; a design realised as halves is still held to the halves'
// own function where the cost of its values is measured; a design realised
// as band sections is the product of its sections, each checked against a
// nodal analysis of the stage as drawn; the stage table's figures of the
// band sections against the design equations that place them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "nodal.h"
#include "response_fixture.h"
#include "stage_netlists.h"

namespace {

using korvelin::BandForm;
using korvelin::BandStage;
using korvelin::DesignRequest;
using korvelin::TextTable;
using korvelin::response::Design;
using korvelin::response::evaluateAt;
using korvelin::response::readDesign;
using korvelin::response::realisedIdeal;
using responsetest::Complex;
using responsetest::Netlist;

constexpr double kTwoPi = 2 * std::numbers::pi;

DesignRequest bandRequest(int fclass, int ftopo, const std::string& order, const std::string& lower,
                          const std::string& upper) {
  DesignRequest r;
  r.fclass = fclass;
  r.ftopo = ftopo;
  r.order = order;
  r.lcorner = lower;
  r.ucorner = upper;
  r.ptxt = true;
  return r;
}

std::vector<double> logGrid(double from, double to, int perDecade) {
  return korvelin::response::gridPoints({from, to, perDecade});
}

double butterworthDb(int n, double x) { return -10 * std::log10(1 + std::pow(x, 2 * n)); }

// ---- The plotted ideal: the band transform ---------------------------------

// The worked figures of a narrow band-pass: 4th-order Butterworth, corners
// 1 kHz and 1.1 kHz. At 900 Hz the lowpass frequency is
// |900^2 - 1.1e6| / (900 * 100) = 3.222, and 10 log10(1 + 3.222^8) = 40.65 dB.
TEST(BandIdeal, NarrowButterworthBandpassHasTheTransformsFigures) {
  for (int topology : {0, 1}) {
    const auto d = readDesign(bandRequest(2, topology, "4", "1k", "1.1k"), {});
    ASSERT_TRUE(d);
    const auto r = evaluateAt(*d, {900, 1000, std::sqrt(1.1e6), 1100}, 2);
    EXPECT_NEAR(r.ideal.magDb[0], -40.65, 0.01);
    EXPECT_NEAR(r.ideal.magDb[1], -3.0103, 1e-4);
    EXPECT_NEAR(r.ideal.magDb[2], 0.0, 1e-9);
    EXPECT_NEAR(r.ideal.magDb[3], -3.0103, 1e-4);
  }
}

// Band-pass: x = |f^2 - f0^2| / (f B); band-stop: its reciprocal.
struct TransformCase {
  std::string name;
  int fclass, ftopo, order;
  const char *lower, *upper;
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class BandIdeal : public ::testing::TestWithParam<TransformCase> {};

TEST_P(BandIdeal, IsTheButterworthMagnitudeOfTheTransformedFrequency) {
  const auto& c = GetParam();
  const auto d = readDesign(bandRequest(c.fclass, c.ftopo, std::to_string(c.order), c.lower, c.upper), {});
  ASSERT_TRUE(d);
  const double f1 = d->lcorner, f2 = d->ucorner;
  const auto r = evaluateAt(*d, logGrid(f1 / 30, f2 * 30, 40), 2);
  for (std::size_t i = 0; i < r.hz.size(); ++i) {
    const double f = r.hz[i];
    const double pass = std::abs(f * f - f1 * f2) / (f * (f2 - f1));
    const double expected = butterworthDb(c.order, c.fclass == 2 ? pass : 1 / pass);
    if (expected < -150) continue;
    ASSERT_NEAR(r.ideal.magDb[i], expected, 1e-6) << f << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, BandIdeal,
    ::testing::Values(TransformCase{"SallenKeyBandpass4Narrow", 2, 0, 4, "1k", "1.1k"},
                      TransformCase{"MfbBandpass5", 2, 1, 5, "2k", "3k"},
                      TransformCase{"SallenKeyBandpass6Wide", 2, 0, 6, "100", "10k"},
                      TransformCase{"SallenKeyBandstop4", 3, 0, 4, "1k", "2k"},
                      TransformCase{"MfbBandstop3Narrow", 3, 1, 3, "950", "1.05k"}),
    [](const auto& info) { return info.param.name; });

// The default grid of a band-stop runs through its centre, where the ideal
// has its zeros: the curves stay finite there, deep, with a finite delay.
TEST(BandIdeal, BandstopStaysFiniteWhereTheGridMeetsItsZeros) {
  for (int topology : {0, 2}) {
    const auto request = bandRequest(3, topology, "4", "1k", "10k");
    const auto d = readDesign(request, topology == 2 ? korvelin::designValues(request).table : TextTable{});
    ASSERT_TRUE(d);
    const auto r = korvelin::response::evaluate(*d, korvelin::response::defaultGrid(*d, 20), 50);
    const auto centre = std::min_element(r.ideal.magDb.begin(), r.ideal.magDb.end());
    EXPECT_NEAR(r.hz[centre - r.ideal.magDb.begin()], std::sqrt(1e7), 1e-6);
    EXPECT_LT(*centre, -100) << topology;
    for (const auto* list : {&r.ideal.magDb, &r.ideal.phaseDeg, &r.ideal.delayS, &r.step.value})
      for (double v : *list) ASSERT_TRUE(std::isfinite(v)) << topology;
  }
}

// ---- The ideal a circuit is built to ------------------------------------

// Halves: the lowpass at the upper corner times the highpass at the lower
// one, which near the corners of a band an octave wide lies decibels away
// from the band transform that is plotted.
TEST(RealisedIdeal, HalvesOfABandpassAreTheirProduct) {
  auto request = bandRequest(2, 0, "4", "1k", "2k");
  request.bandForm = BandForm::halves;
  const auto d = readDesign(request, {});
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->bandStages.empty());
  const auto hz = logGrid(100, 2e4, 30);
  const auto realised = realisedIdeal(*d, hz);
  const auto plotted = evaluateAt(*d, hz, 2).ideal;
  double apart = 0;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    ASSERT_NEAR(realised.magDb[i], butterworthDb(4, hz[i] / 2e3) + butterworthDb(4, 1e3 / hz[i]), 1e-9)
        << hz[i];
    apart = std::max(apart, std::abs(realised.magDb[i] - plotted.magDb[i]));
  }
  EXPECT_GT(apart, 0.5);
}

// Sections realise the band transform itself; a ladder its transform too.
TEST(RealisedIdeal, SectionsAndLaddersAreHeldToThePlottedIdeal) {
  auto sections = readDesign(bandRequest(3, 1, "3", "1k", "1.2k"), {});
  ASSERT_TRUE(sections);
  sections->bandStages = {BandStage::notch, BandStage::notch, BandStage::notch};
  const auto ladderRequest = bandRequest(2, 2, "3", "1k", "1.2k");
  const auto ladder = readDesign(ladderRequest, korvelin::designValues(ladderRequest).table);
  ASSERT_TRUE(ladder);
  for (const Design* d : std::initializer_list<const Design*>{&*sections, &*ladder}) {
    const auto hz = logGrid(100, 1e4, 30);
    const auto realised = realisedIdeal(*d, hz);
    const auto plotted = evaluateAt(*d, hz, 2).ideal;
    for (std::size_t i = 0; i < hz.size(); ++i) {
      ASSERT_DOUBLE_EQ(realised.magDb[i], plotted.magDb[i]) << d->fclass << " " << hz[i];
      ASSERT_DOUBLE_EQ(realised.phaseDeg[i], plotted.phaseDeg[i]) << d->fclass << " " << hz[i];
    }
  }
}

// The cost of exact values is a rounding's: a design realised as halves,
// measured against the band transform it does not realise, would show the
// decibel its form lacks near the corners.
TEST(BandDeviation, HalvesAreMeasuredAgainstTheirOwnIdeal) {
  for (int fclass : {2, 3}) {
    auto request = bandRequest(fclass, 0, "4", "1k", "2k");
    request.bandForm = BandForm::halves;
    const auto outcome = korvelin::designValues(request);
    ASSERT_FALSE(outcome.table.empty()) << outcome.answer.message;
    const auto d = readDesign(request, outcome.table);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->bandStages.empty()) << "the test wants a design of halves";
    const auto deviation = korvelin::response::deviation(request, outcome.table);
    ASSERT_TRUE(deviation);
    EXPECT_LT(deviation->passDb, 0.02) << fclass;
    EXPECT_LT(deviation->stopDb, 0.02) << fclass;
  }
}

// Sections realise the band transform: exact values cost a rounding's
// hundredth of a decibel against it over the pass band (against the halves'
// product, which a band a tenth of an octave wide misses by many decibels,
// they would cost far more), and standard values cost more than exact ones.
TEST(BandDeviation, SectionsAreMeasuredAgainstTheBandTransform) {
  for (int fclass : {2, 3}) {
    auto request = bandRequest(fclass, 1, "4", "1k", "1.1k");
    request.bandForm = BandForm::sections;
    request.fs = fclass == 2 ? "1.3k" : "1.06k";
    const auto exact = korvelin::designValues(request);
    ASSERT_FALSE(exact.table.empty()) << exact.answer.message;
    ASSERT_EQ(korvelin::bandStages(request).size(), 4u);
    const auto cost = korvelin::response::deviation(request, exact.table);
    ASSERT_TRUE(cost);
    EXPECT_LT(cost->passDb, 0.02) << fclass;
    // Deep in the stop band the rounding weighs more.
    EXPECT_LT(cost->stopDb, 0.1) << fclass;
  }
  auto request = bandRequest(2, 1, "4", "1k", "1.1k");
  request.bandForm = BandForm::sections;
  const auto exact = korvelin::designValues(request);
  request.series = "E96";
  const auto snapped = korvelin::designValues(request);
  ASSERT_FALSE(snapped.table.empty()) << snapped.answer.message;
  const auto exactCost = korvelin::response::deviation(request, exact.table);
  const auto snappedCost = korvelin::response::deviation(request, snapped.table);
  ASSERT_TRUE(exactCost && snappedCost);
  EXPECT_GT(snappedCost->passDb, exactCost->passDb + 0.1);
}

// The engine's resolution of the band form reaches the design: the kinds of
// its rows for sections, none for halves and for every other design.
struct FormCase {
  std::string name;
  int fclass, ftopo;
  BandForm form;
  bool sections;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class ReadBandForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(ReadBandForm, FillsTheRowsKindsAsTheEngineResolvesThem) {
  const auto& c = GetParam();
  auto request = bandRequest(c.fclass, c.ftopo, "4", "1k", "1.1k");
  request.bandForm = c.form;
  const auto outcome = korvelin::designValues(request);
  ASSERT_FALSE(outcome.table.empty()) << outcome.answer.message;
  const auto d = readDesign(request, outcome.table);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->bandStages, korvelin::bandStages(request));
  EXPECT_EQ(d->bandStages.size(), c.sections ? outcome.table.size() : 0u);
  const auto preview = readDesign(request, {});  // the fields alone, before any design
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->bandStages, d->bandStages);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ReadBandForm,
    ::testing::Values(FormCase{"BandpassSections", 2, 0, BandForm::sections, true},
                      FormCase{"BandstopMfbSections", 3, 1, BandForm::sections, true},
                      FormCase{"NarrowBandpassAuto", 2, 1, BandForm::automatic, true},
                      FormCase{"BandpassHalves", 2, 0, BandForm::halves, false},
                      FormCase{"BandstopHalves", 3, 1, BandForm::halves, false},
                      FormCase{"LadderIgnoresTheForm", 2, 2, BandForm::sections, false},
                      FormCase{"LowpassIgnoresTheForm", 0, 0, BandForm::sections, false}),
    [](const auto& info) { return info.param.name; });

// ---- Band sections as drawn ---------------------------------------------

// Each section alone, its netlist as drawn (stage_netlists.h).
Complex sectionByNodes(BandStage kind, const korvelin::StageValues& v, Complex s) {
  Netlist n;
  const int out = responsetest::stageNetlist(n, responsetest::stageOf(kind), Netlist::kInput, v);
  return n.voltage(out, s);
}

// Hand-made rows of every kind, values as a designer might write them.
const std::vector<std::optional<korvelin::EngValue>> kMfbRow{
    std::string("0"), std::string("15k"), std::string("10n"), std::string("220k"),
    std::string("1.2k"), std::string("10n")};
const std::vector<std::optional<korvelin::EngValue>> kMfbRowHigher{
    std::string("1"), std::string("22k"), std::string("4.7n"), std::string("150k"),
    std::string("2.2k"), std::string("3.3n")};
const std::vector<std::optional<korvelin::EngValue>> kLoopRow{
    std::string("0"), std::string("33k"), std::string("10n"), std::string("180k"),
    std::string("10k"), std::string("12k"), std::string("15k"), std::string("10n"), std::string("15k")};
const std::vector<std::optional<korvelin::EngValue>> kNotchRow{
    std::string("0"), std::string("8.2n"), std::string("10n"), std::string("120k"), std::string("10k"),
    std::string("10k"), std::string("6.8k"), std::string("16k"), std::string("10n"), std::string("18k")};
const std::vector<std::optional<korvelin::EngValue>> kNotchRowLower{
    std::string("1"), std::string("12n"), std::string("10n"), std::string("82k"), std::string("10k"),
    std::string("8.2k"), std::string("15k"), std::string("12k"), std::string("22n"), std::string("12k")};
const std::vector<std::optional<korvelin::EngValue>> kSkRow{
    std::string("0"), std::string("22k"), std::string("10n"), std::string("33k"), std::string("15k"),
    std::string("27k"), std::string("6.8n"), std::string("10k"), std::string("12k")};
const std::vector<std::optional<korvelin::EngValue>> kSkRowLower{
    std::string("1"), std::string("47k"), std::string("4.7n"), std::string("68k"), std::string("33k"),
    std::string("56k"), std::string("4.7n"), std::string("10k"), std::string("15k")};

struct SectionCase {
  std::string name;
  int fclass, ftopo;
  std::vector<BandStage> kinds;
  TextTable table;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class SectionChain : public ::testing::TestWithParam<SectionCase> {};

// The design as the response reads it, its rows realised as the case's kinds.
Design sectionDesign(const SectionCase& c) {
  const auto request = bandRequest(c.fclass, c.ftopo, std::to_string(c.kinds.size()), "1k", "1.5k");
  auto d = readDesign(request, c.table);
  EXPECT_TRUE(d) << c.name;
  if (!d) return {};
  d->bandStages = c.kinds;
  return *d;
}

TEST_P(SectionChain, IsTheProductOfItsSectionsAsDrawn) {
  const auto& c = GetParam();
  const Design d = sectionDesign(c);
  ASSERT_EQ(d.values.size(), c.kinds.size());
  const auto r = evaluateAt(d, logGrid(50, 5e4, 25), 2);
  ASSERT_EQ(r.circuit.magDb.size(), r.hz.size());
  std::size_t compared = 0;
  for (std::size_t i = 0; i < r.hz.size(); ++i) {
    const Complex s{0, kTwoPi * r.hz[i]};
    Complex h = 1.0;
    bool nearAZero = false;
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
      const Complex section = sectionByNodes(c.kinds[k], d.values[k], s);
      // Within a hair of a notch's zero neither side keeps its digits.
      nearAZero = nearAZero || std::abs(section) < 1e-4;
      h *= section;
    }
    if (nearAZero) continue;
    ++compared;
    EXPECT_NEAR(r.circuit.magDb[i], 20 * std::log10(std::abs(h)), 1e-6) << r.hz[i] << " Hz";
    // The unwrapped phase, taken back to one turn, is the product's angle.
    const double turns = (r.circuit.phaseDeg[i] - std::arg(h) * 180 / std::numbers::pi) / 360;
    EXPECT_NEAR(turns, std::round(turns), 1e-8) << r.hz[i] << " Hz";
  }
  EXPECT_GT(compared, r.hz.size() * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SectionChain,
    ::testing::Values(
        SectionCase{"TwoMfbBandpasses", 2, 1, {BandStage::mfbBandpass, BandStage::mfbBandpass},
                    {kMfbRow, kMfbRowHigher}},
        SectionCase{"ThreeLoopBandpassesOddOrder", 2, 0,
                    {BandStage::loopBandpass, BandStage::loopBandpass, BandStage::loopBandpass},
                    {kLoopRow, kLoopRow, kLoopRow}},
        SectionCase{"NotchesOfABandstop", 3, 0, {BandStage::notch, BandStage::notch, BandStage::notch},
                    {kNotchRow, kNotchRowLower, kNotchRow}},
        SectionCase{"EllipticBandpassMixesKinds", 2, 1,
                    {BandStage::notch, BandStage::mfbBandpass, BandStage::notch},
                    {kNotchRow, kMfbRow, kNotchRowLower}},
        SectionCase{"LoopAndMfbInOneChain", 2, 0, {BandStage::mfbBandpass, BandStage::loopBandpass},
                    {kMfbRowHigher, kLoopRow}},
        SectionCase{"TwoSallenKeyBandpasses", 2, 0, {BandStage::skBandpass, BandStage::skBandpass},
                    {kSkRow, kSkRowLower}},
        SectionCase{"SallenKeyAmongTheOtherKinds", 3, 0,
                    {BandStage::notch, BandStage::skBandpass, BandStage::mfbBandpass,
                     BandStage::loopBandpass},
                    {kNotchRow, kSkRowLower, kMfbRow, kLoopRow}}),
    [](const auto& info) { return info.param.name; });

// A band-stop of sections is one chain: no summing stage is looked for, and
// a table one row short of the kinds is refused rather than misread.
TEST(SectionChainTable, MustHoldARowForEveryKind) {
  SectionCase c{"short", 3, 0, {BandStage::notch, BandStage::notch}, {kNotchRow, kNotchRowLower}};
  Design d = sectionDesign(c);
  EXPECT_NO_THROW(evaluateAt(d, {1e3}, 2));
  d.bandStages.push_back(BandStage::notch);
  EXPECT_THROW(evaluateAt(d, {1e3}, 2), std::invalid_argument);
  EXPECT_TRUE(korvelin::response::stageRows(d, c.table).empty());
}

// ---- The stage table's figures ------------------------------------------

// A row placed by the design equations: pole frequency f0, Q and, for a
// notch, the zero fz; the stage table must read them back from the parts.
struct FigureCase {
  std::string name;
  BandStage kind;
  double f0, Q, fz;
  std::string kindName;
  std::string letters;  // R or C for every part, in value order
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

// MFB band-pass with equal capacitors and a centre gain of 2 (Delyiannis-
// Friend design equations, as in Texas Instruments' "Op Amps for Everyone",
// the band-pass chapter): R2 = Q / (pi f0 C), R1 = R2 / (2 A),
// R3 = R2 / (4 Q^2 - 2 A).
// Loop with C1 = C2 = C, Ra = Rb and R2 = R3 = R: w0 = 1 / (R C), Q = Rq / R;
// the notch's zero from w_z^2 = w0^2 (Ra C1) / (Rm Cf), with Cf = C1.
// Sallen-Key band-pass, the equal-component design: with C1 = C2 = C,
// R2 = 2 R, R3 = R and R1 || R4 = R (here R1 = R4 = 2 R) its denominator
// gives w0 = 1 / (R C) and Q = 1 / (3 - K), K = 1 + Rb / Ra.
korvelin::StageValues placed(const FigureCase& c) {
  const double C = 10e-9, w0 = kTwoPi * c.f0, R = 1 / (w0 * C);
  if (c.kind == BandStage::skBandpass) {
    const double Ra = 10e3, K = 3 - 1 / c.Q;
    return {0, 2 * R, C, 2 * R, R, 2 * R, C, Ra, (K - 1) * Ra};
  }
  if (c.kind == BandStage::mfbBandpass) {
    const double gain = 2, R2 = c.Q / (std::numbers::pi * c.f0 * C);
    return {0, R2 / (2 * gain), C, R2, R2 / (4 * c.Q * c.Q - 2 * gain), C};
  }
  const double Ra = 10e3, Rq = c.Q * R;
  if (c.kind == BandStage::loopBandpass) return {0, 47e3, C, Rq, Ra, Ra, R, C, R};
  const double Rm = Ra * std::pow(c.f0 / c.fz, 2);
  return {0, C, C, Rq, Ra, Ra, Rm, R, C, R};
}

class SectionFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(SectionFigures, ComeFromTheParts) {
  const auto& c = GetParam();
  const auto values = placed(c);
  TextTable table{{}};
  for (double v : values) table[0].emplace_back(v);
  auto d = readDesign(bandRequest(c.kind == BandStage::notch ? 3 : 2, 0, "1", "1k", "1.5k"), table);
  ASSERT_TRUE(d);
  d->bandStages = {c.kind};
  const auto rows = korvelin::response::stageRows(*d, table);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, c.kindName);
  EXPECT_NEAR(rows[0].f0Hz, c.f0, 1e-9 * c.f0);
  EXPECT_NEAR(rows[0].Q, c.Q, 1e-9 * c.Q);
  EXPECT_NEAR(rows[0].fzHz, c.fz, 1e-9 * c.f0);
  EXPECT_EQ(rows[0].stage, 1);
  // Every part once, a resistor named as one, a capacitor as one.
  ASSERT_EQ(rows[0].parts.size(), c.letters.size());
  for (std::size_t k = 0; k < c.letters.size(); ++k) {
    EXPECT_EQ(rows[0].parts[k].front(), c.letters[k]) << rows[0].parts[k];
    EXPECT_NE(rows[0].parts[k].find(" = "), std::string::npos) << rows[0].parts[k];
    EXPECT_TRUE(rows[0].parts[k].ends_with(c.letters[k] == 'R' ? "\u03A9" : "F")) << rows[0].parts[k];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SectionFigures,
    ::testing::Values(
        FigureCase{"MfbBandpass", BandStage::mfbBandpass, 1e3, 5, 0, "MFB band-pass", "RCRRC"},
        FigureCase{"SallenKeyBandpass", BandStage::skBandpass, 1.8e3, 2.5, 0,
                   "Sallen-Key band-pass", "RCRRRCRR"},
        FigureCase{"SallenKeyBandpassOfLowQ", BandStage::skBandpass, 400, 0.6, 0,
                   "Sallen-Key band-pass", "RCRRRCRR"},
        FigureCase{"LoopBandpassOfHighQ", BandStage::loopBandpass, 2.2e3, 40, 0,
                   "band-pass (three op-amps)", "RCRRRRCR"},
        FigureCase{"NotchWithItsZeroAbove", BandStage::notch, 1e3, 3, 1.5e3, "notch (lowpass)",
                   "CCRRRRRCR"},
        FigureCase{"NotchWithItsZeroBelow", BandStage::notch, 1e3, 12, 700, "notch (highpass)",
                   "CCRRRRRCR"},
        FigureCase{"EvenNotchOfABandstopsRealPole", BandStage::notch, 1.2e3, 0.8, 1.2e3, "notch",
                   "CCRRRRRCR"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
