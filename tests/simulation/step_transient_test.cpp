// The step response the window plots, against ngspice's transient analysis of
// the netlist the engine writes for the same design: the netlist's AC source
// turned into a step at t = 0 from a circuit at rest, its sweep into a
// transient sampled at the plot's own times. High orders are the point: the
// cascade must stay stable to order 100, where partial fractions fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

#include "Backend/Backend.h"
#include "ngspice_print.h"
#include "response/response.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "written_designs.h"

namespace {

namespace fs = std::filesystem;
using korvelin::DesignRequest;

struct StepCase {
  const char* name;
  int fclass, ftype, ftopo;
  int order;
  double start;  // the step's first value: the gain at infinite frequency
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Bessel, the response whose step is the reason to look at one, at every
// order the check names, active and passive; and other classes and types
// whose steps ring or start at the input's edge.
const StepCase kCases[] = {
    {"bessel_sk_lp10", 0, 1, 0, 10, 0},          {"bessel_sk_lp50", 0, 1, 0, 50, 0},
    {"bessel_sk_lp100", 0, 1, 0, 100, 0},        {"bessel_ladder_lp10", 0, 1, 2, 10, 0},
    {"bessel_ladder_lp50", 0, 1, 2, 50, 0},      {"bessel_ladder_lp100", 0, 1, 2, 100, 0},
    {"butterworth_mfb_lp50", 0, 0, 1, 50, 0},    {"chebyshev1_sk_hp10", 1, 2, 0, 10, 1},
    {"elliptic_mfb_lp10", 0, 4, 1, 10, -1.122e-3},  {"butterworth_mfb_bp10", 2, 0, 1, 10, 0},
    {"chebyshev2_sk_bs10", 3, 3, 0, 10, 1},      {"butterworth_ladder_bp50", 2, 0, 2, 50, 0},
};

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The written deck with its 1 V AC source held at 1 V from t = 0 on every
// reactance at rest ("uic"), and its AC sweep and printout replaced by a
// transient printed at `points` times `dt` apart. The simulator's own step is
// at most `maxStep`: its trapezoids must follow a band that rings for a
// hundred periods without drifting in phase.
std::string transientDeck(const std::string& deck, double dt, int points, double maxStep) {
  std::smatch output;
  if (!std::regex_search(deck, output, std::regex(R"(print vdb\((\w+)\))")))
    throw std::runtime_error("the deck prints no output");
  std::string tran = std::regex_replace(deck, std::regex(R"((V1 SignalIn 0) DC 0 AC 1)"), "$1 DC 1");
  std::ostringstream directive;
  directive.precision(12);
  const double stop = dt * (points - 1);
  directive << ".tran " << dt << ' ' << stop << " 0 " << std::min(dt / 10, maxStep) << " uic";
  tran = std::regex_replace(tran, std::regex(R"(\.ac dec .*)"), directive.str());
  return std::regex_replace(tran, std::regex(R"(print vdb\(\w+\))"),
                            "linearize v(" + output[1].str() + ")\nprint time v(" +
                                output[1].str() + ")");
}

class StepTransient : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTransient, PlottedStepFollowsTheWrittenNetlistWithinOnePercent) {
  const StepCase& c = GetParam();
  schematics_test::ScratchFolder folder;
  const auto written = korvelin::testing::writeNetlist(
      korvelin::testing::requestOf(c.fclass, c.ftype, c.ftopo, c.order), folder.path(), c.name);
  // The step of the design as the window shows it, with its value table: a
  // ladder's divider and an inverting cascade's sign included.
  ASSERT_TRUE(written.design && fs::exists(written.deck)) << written.outcome.answer.message;
  const auto ours =
      korvelin::response::evaluate(*written.design, korvelin::response::defaultGrid(*written.design, 10)).step;
  const int points = static_cast<int>(ours.seconds.size());
  const double dt = ours.seconds[1] - ours.seconds[0];

  const fs::path deck = folder.path() / "step.cir";
  // A four-hundredth of the period of the highest design frequency.
  const double maxStep = 1.0 / (400 * (c.fclass >= 2 ? 2e3 : 1e3));
  std::ofstream(deck) << transientDeck(readText(written.deck), dt, points, maxStep);
  const auto run = korvelin::testing::runProgram("/usr/bin/ngspice", {"-b", deck.string()},
                                                 folder.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  // The printed table: time, then the output's voltage.
  const auto spice = korvelin::testing::readPrintedTable(run.out);
  ASSERT_GE(spice.hz.size(), static_cast<std::size_t>(points) - 1);

  // The final value is the DC gain (the ladder's divider), or 0 for a class
  // that blocks DC; 1 % of the larger of it and the step's peak.
  const double final = ours.value.back();
  const double scale = std::max(std::abs(final), *std::max_element(ours.value.begin(), ours.value.end()));
  EXPECT_NEAR(ours.value.front(), c.start, 1e-4);
  double worst = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < std::min(spice.hz.size(), ours.value.size()); ++i) {
    // The times as printed, to seven digits.
    ASSERT_NEAR(spice.hz[i], ours.seconds[i], 1e-6 * ours.seconds[i] + 1e-15);
    const double miss = std::abs(spice.dB[i] - ours.value[i]);
    if (miss > worst) worst = miss, at = i;
  }
  EXPECT_LE(worst, 0.01 * scale) << "at t = " << ours.seconds[at] << " s: ours " << ours.value[at]
                                 << ", ngspice " << spice.dB[at];
}

INSTANTIATE_TEST_SUITE_P(Designs, StepTransient, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
