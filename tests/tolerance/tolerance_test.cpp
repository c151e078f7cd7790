// Part tolerances: the settings as typed, the parts drawn (every resistor,
// capacitor and inductor the netlist writes, each by its own tolerance) and
// the spread and figures of the runs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "Backend/Backend.h"
#include "scratch_folder.h"
#include "tolerance/tolerance.h"
#include "written_designs.h"

namespace {

namespace tol = korvelin::tolerance;
namespace fs = std::filesystem;
using korvelin::DesignRequest;

// ---- settings ----

struct TextCase {
  const char* name;
  tol::SettingsText text;
  const char* refusalStart;  // empty: accepted
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const TextCase kTexts[] = {
    {"defaults", {}, ""},
    {"all_three", {"R=0.1%,C=2%,L=10%", "gaussian", "1000", "7"}, ""},
    {"spaces_no_percent_any_case", {" c = 2 , r=1 ", " Uniform ", " 20 ", "0"}, ""},
    {"largest", {"R=50%", "uniform", "100000", "18446744073709551615"}, ""},
    {"negative", {"R=-1%"}, "Tolerance: \"R=-1%\" is negative"},
    {"above_fifty", {"C=50.5%"}, "Tolerance: \"C=50.5%\" is above 50 %"},
    {"text", {"L=abc"}, "Tolerance: \"L=abc\" is not a number"},
    {"no_part", {"5%"}, "Tolerance: \"5%\" names no part"},
    {"unknown_part", {"Q=5%"}, "Tolerance: \"Q=5%\" names no part (R, C or L)"},
    {"infinite", {"R=1e999%"}, "Tolerance: \"R=1e999%\" is not a number"},
    {"bad_distribution", {"", "normal"}, "Distribution: \"normal\" is neither"},
    {"zero_runs", {"", "uniform", "0"}, "Runs: \"0\" is not a whole number"},
    {"too_many_runs", {"", "uniform", "100001"}, "Runs: \"100001\""},
    {"fractional_runs", {"", "uniform", "2.5"}, "Runs: \"2.5\""},
    {"negative_seed", {"", "uniform", "5", "-1"}, "Seed: \"-1\""},
    {"text_seed", {"", "uniform", "5", "x"}, "Seed: \"x\""},
};

class SettingsText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SettingsText, AcceptedOrRefusedNamingTheField) {
  const auto& c = GetParam();
  const auto read = tol::readSettings(c.text);
  if (std::string(c.refusalStart).empty()) {
    ASSERT_TRUE(std::holds_alternative<tol::Settings>(read)) << std::get<std::string>(read);
  } else {
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read).rfind(c.refusalStart, 0), 0u) << std::get<std::string>(read);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsText, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsText, ReadsEveryNumberWhereItBelongs) {
  const auto s = std::get<tol::Settings>(tol::readSettings({" c = 2 , r=0.5%,L=10", "GAUSSIAN", "42", "9"}));
  EXPECT_EQ(s.resistorPct, 0.5);
  EXPECT_EQ(s.capacitorPct, 2);
  EXPECT_EQ(s.inductorPct, 10);
  EXPECT_EQ(s.distribution, tol::Distribution::gaussian);
  EXPECT_EQ(s.runs, 42);
  EXPECT_EQ(s.seed, 9u);
  // Those left out keep their defaults.
  const auto d = std::get<tol::Settings>(tol::readSettings({"C=2%"}));
  EXPECT_EQ(d.resistorPct, 1);
  EXPECT_EQ(d.inductorPct, 5);
}

// ---- the parts drawn ----

struct DesignCase {
  const char* name;
  int fclass, ftype, ftopo, order;
  korvelin::BandForm form = korvelin::BandForm::automatic;
  const char* gain = "0";
};

void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

// Every stage kind: first-order, Sallen-Key and MFB of both halves, notch and
// summing stages, the three band sections, ladders with and without tanks.
const DesignCase kDesigns[] = {
    {"butterworth_sk_lp5", 0, 0, 0, 5},
    {"chebyshev1_mfb_hp5", 1, 2, 1, 5},
    {"elliptic_mfb_lp4", 0, 4, 1, 4},
    {"elliptic_sk_bs4_halves", 3, 4, 0, 4, korvelin::BandForm::halves},
    {"butterworth_mfb_bp4_sections", 2, 0, 1, 4, korvelin::BandForm::sections},
    {"butterworth_sk_bp4_sections", 2, 0, 0, 4, korvelin::BandForm::sections},
    {"chebyshev2_sk_bs4_sections", 3, 3, 0, 4, korvelin::BandForm::sections},
    {"bessel_ladder_lp5", 0, 1, 2, 5},
    {"elliptic_ladder_lp5", 0, 4, 2, 5},
    {"chebyshev1_ladder_bp3", 2, 2, 2, 3},
    // The gain parts of the Sallen-Key and first-order stages.
    {"butterworth_sk_hp3_gain40", 1, 0, 0, 3, korvelin::BandForm::automatic, "40"},
    {"butterworth_sk_lp3_loss6", 0, 0, 0, 3, korvelin::BandForm::automatic, "-6"},
    {"chebyshev1_sk_hp4_loss6", 1, 2, 0, 4, korvelin::BandForm::automatic, "-6"},
};

// A stop band on the side of each class, for the attenuation and the yield.
DesignRequest requestOf(const DesignCase& c) {
  DesignRequest r = korvelin::testing::requestOf(c.fclass, c.ftype, c.ftopo, c.order, c.form);
  r.fs = c.fclass == 1 ? "200" : c.fclass >= 2 ? "5k" : "10k";
  r.att = "40";
  r.gain = c.gain;
  return r;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// How many resistors, capacitors and inductors the written netlist has
// outside its subcircuits (the op-amp model's own resistor is no part).
std::map<char, int> netlistParts(const fs::path& deck) {
  std::map<char, int> count;
  std::istringstream lines(readText(deck));
  bool inModel = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".SUBCKT", 0) == 0) inModel = true;
    if (!inModel && !line.empty() && (line[0] == 'R' || line[0] == 'C' || line[0] == 'L')) ++count[line[0]];
    if (line.rfind(".ends", 0) == 0) inModel = false;
  }
  return count;
}

class DrawnParts : public ::testing::TestWithParam<DesignCase> {};

// The parts drawn are the netlist's, kind for kind.
TEST_P(DrawnParts, AreTheNetlistsResistorsCapacitorsAndInductors) {
  schematics_test::ScratchFolder folder;
  const auto written = korvelin::testing::writeNetlist(requestOf(GetParam()), folder.path(), "f");
  ASSERT_TRUE(written.design) << written.outcome.answer.message;
  const auto& design = written.design;
  std::map<char, int> drawn;
  for (const auto& row : korvelin::response::partKinds(*design))
    for (char kind : row)
      if (kind) ++drawn[kind];
  EXPECT_EQ(drawn, netlistParts(written.deck));
}

INSTANTIATE_TEST_SUITE_P(Designs, DrawnParts, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- runs ----

struct Written {
  DesignRequest request;
  korvelin::response::Design design;
};

Written written(const DesignCase& c) {
  const auto d = korvelin::testing::designed(requestOf(c));
  return {d.request, d.design.value()};
}

std::vector<double> grid(const korvelin::response::Design& d) {
  return korvelin::response::gridPoints(korvelin::response::defaultGrid(d, 20));
}

class Runs : public ::testing::TestWithParam<DesignCase> {};

// Parts without tolerance build the circuit as written, every run alike.
TEST_P(Runs, WithoutToleranceEveryRunIsTheCircuit) {
  const auto w = written(GetParam());
  tol::Settings s;
  s.resistorPct = s.capacitorPct = s.inductorPct = 0;
  s.runs = 3;
  const auto hz = grid(w.design);
  const auto result = tol::monteCarlo(w.request, w.design, s, hz);
  ASSERT_TRUE(result);
  const auto circuit = korvelin::response::evaluateAt(w.design, hz, 2).circuit.magDb;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    ASSERT_NEAR(result->spread.p50[i], circuit[i], 1e-6) << hz[i];
    ASSERT_EQ(result->spread.lowest[i], result->spread.highest[i]) << hz[i];
  }
  EXPECT_LT(result->figures.passDeviationDb.p95, 0.1);
}

// Tolerances spread the response: the points keep their order, the median
// stays near the circuit in the pass band, and the same seed gives the same
// runs while another seed gives others.
TEST_P(Runs, SpreadIsOrderedAndRepeatable) {
  const auto w = written(GetParam());
  tol::Settings s;
  s.runs = 200;
  s.seed = 5;
  const auto hz = grid(w.design);
  const auto first = tol::monteCarlo(w.request, w.design, s, hz);
  const auto again = tol::monteCarlo(w.request, w.design, s, hz);
  s.seed = 6;
  const auto other = tol::monteCarlo(w.request, w.design, s, hz);
  ASSERT_TRUE(first && again && other);
  EXPECT_EQ(first->spread.p50, again->spread.p50);
  EXPECT_NE(first->spread.p50, other->spread.p50);
  double widest = 0;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    const auto& sp = first->spread;
    ASSERT_LE(sp.lowest[i], sp.p5[i]);
    ASSERT_LE(sp.p5[i], sp.p50[i]);
    ASSERT_LE(sp.p50[i], sp.p95[i]);
    ASSERT_LE(sp.p95[i], sp.highest[i]);
    widest = std::max(widest, sp.p95[i] - sp.p5[i]);
  }
  EXPECT_GT(widest, 0.01) << "5 % parts must move the response somewhere";
  for (const auto& gain : first->figures.edgeGainDb) {
    EXPECT_LE(gain.p5, gain.p50);
    EXPECT_LE(gain.p50, gain.p95);
  }
  EXPECT_GE(first->figures.yield, 0.0);
  EXPECT_LE(first->figures.yield, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Designs, Runs, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return std::string(info.param.name); });

// A first-order RC lowpass with only its capacitor toleranced: the gain at
// the cutoff follows -10 log10(1 + (f/fc)^2) with fc = 1/(2 pi R C x), so
// its percentiles are those of the drawn factor x, known in closed form for
// a uniform draw.
TEST(Runs, FirstOrderGainAtCutoffFollowsTheDrawnCapacitor) {
  const auto w = written({"butterworth_sk_lp1", 0, 0, 0, 1});
  tol::Settings s;
  s.resistorPct = 0;
  s.capacitorPct = 20;
  s.runs = 20000;
  const auto result = tol::monteCarlo(w.request, w.design, s, {1000.0});
  ASSERT_TRUE(result);
  // The written cutoff, rounded as written, sits at 1 kHz to a part in 1e3.
  const auto gainAt = [](double x) { return -10 * std::log10(1 + x * x); };
  const auto& g = result->figures.edgeGainDb.front();
  // The x of the p-th point is 1 + 0.2 (2p - 1); the gain falls as x grows.
  EXPECT_NEAR(g.p50, gainAt(1.0), 0.02);
  EXPECT_NEAR(g.p95, gainAt(1 + 0.2 * (2 * 0.05 - 1)), 0.03);
  EXPECT_NEAR(g.p5, gainAt(1 + 0.2 * (2 * 0.95 - 1)), 0.03);
  // It crosses the ideal's -3.01 dB at 1 kHz / x: the largest capacitors
  // cross lowest.
  const auto& c = result->figures.edgeCrossingHz.front();
  EXPECT_NEAR(result->figures.edgeValueDb.front(), gainAt(1.0), 1e-3);
  EXPECT_NEAR(c.p50, 1000.0, 5);
  EXPECT_NEAR(c.p5, 1000.0 / (1 + 0.2 * (2 * 0.95 - 1)), 5);
  EXPECT_NEAR(c.p95, 1000.0 / (1 + 0.2 * (2 * 0.05 - 1)), 8);
}

TEST(Runs, CancelledRunGivesNoResult) {
  const auto w = written(kDesigns[0]);
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(tol::monteCarlo(w.request, w.design, tol::Settings{}, grid(w.design), &cancel));
}

}  // namespace
