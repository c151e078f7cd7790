// The tolerance spread computed here against ngspice's own Monte-Carlo run
// of the deck written for the same design: every class; Butterworth,
// Chebyshev I and elliptic; Sallen-Key, multiple feedback and LC ladders;
// uniform and gaussian draws; 1,000 runs each.
//
// Two independent samples of 1,000 runs agree on a p-point only as far as
// their ranks can: a sample's p-point has a rank deviation of
// sqrt(p (1 - p) / n), two samples' difference sqrt(2 p (1 - p) / n). Ours
// must therefore lie between ngspice's (p - d)- and (p + d)-points with
// d = 4 sqrt(2 p (1 - p) / n), which holds with a probability above
// 1 - 6e-5 for each of the figures when both draw from the same
// distribution, whatever its shape, while a part drawn with the wrong
// tolerance or not at all moves the 5 % and 95 % points far outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "Backend/Backend.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "tolerance/tolerance.h"
#include "written_designs.h"

namespace {

namespace fs = std::filesystem;
namespace tol = korvelin::tolerance;
using korvelin::DesignRequest;

constexpr int kRuns = 1000;

struct SpreadCase {
  const char* name;
  int fclass, ftype, ftopo, order;
  tol::Distribution distribution;
  korvelin::BandForm form = korvelin::BandForm::automatic;
};

void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

using D = tol::Distribution;
const SpreadCase kCases[] = {
    {"butterworth_sk_lp4_uniform", 0, 0, 0, 4, D::uniform},
    {"chebyshev1_mfb_hp4_gaussian", 1, 2, 1, 4, D::gaussian},
    {"elliptic_mfb_lp4_uniform", 0, 4, 1, 4, D::uniform},
    {"butterworth_mfb_bp4_sections_gaussian", 2, 0, 1, 4, D::gaussian, korvelin::BandForm::sections},
    {"chebyshev1_sk_bs4_uniform", 3, 2, 0, 4, D::uniform},
    {"elliptic_ladder_lp5_gaussian", 0, 4, 2, 5, D::gaussian},
    {"butterworth_ladder_bp3_uniform", 2, 0, 2, 3, D::uniform},
    {"chebyshev1_ladder_hp5_gaussian", 1, 2, 2, 5, D::gaussian},
};

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The gain at the low and the high probe of every "mc" line (one and the
// same at a cutoff).
struct Sample {
  std::vector<double> low, high;
};

Sample readRuns(const std::string& output) {
  Sample s;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
    std::istringstream fields(line);
    std::string tag;
    std::vector<double> gains;
    if (!(fields >> tag) || tag != "mc") continue;
    for (double g; fields >> g;) gains.push_back(g);
    if (gains.empty()) continue;
    s.low.push_back(gains.front());
    s.high.push_back(gains.back());
  }
  return s;
}

double pointOf(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

// Ours at p lies within ngspice's points at p -+ d.
void expectWithinRanks(double ours, const std::vector<double>& spice, double p, const std::string& what) {
  const double d = 4 * std::sqrt(2 * p * (1 - p) / static_cast<double>(spice.size()));
  const double low = pointOf(spice, p - d), high = pointOf(spice, p + d);
  EXPECT_GE(ours, low) << what << " at " << p << ": ngspice " << pointOf(spice, p);
  EXPECT_LE(ours, high) << what << " at " << p << ": ngspice " << pointOf(spice, p);
}

class ToleranceSpread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(ToleranceSpread, AgreesWithNgspicesMonteCarloAtTheEdges) {
  const SpreadCase& c = GetParam();
  schematics_test::ScratchFolder folder;
  const DesignRequest r = korvelin::testing::requestOf(c.fclass, c.ftype, c.ftopo, c.order, c.form);
  const auto written = korvelin::testing::writeNetlist(r, folder.path(), "f");
  ASSERT_TRUE(written.design) << written.outcome.answer.message;
  const auto& design = written.design;

  tol::Settings settings;
  settings.distribution = c.distribution;
  settings.runs = kRuns;
  settings.seed = 3;
  const auto ours = tol::monteCarlo(r, *design, settings, {});
  ASSERT_TRUE(ours);
  const auto& edges = ours->figures.edgeHz;
  const fs::path deck = folder.path() / "f-mc.cir";
  std::ofstream(deck) << tol::monteCarloDeck(readText(written.deck), settings,
                                             edges.front(), edges.back());
  const auto run = korvelin::testing::runProgram("/usr/bin/ngspice", {"-b", deck.string()},
                                                 folder.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Sample spice = readRuns(run.out);
  ASSERT_EQ(spice.low.size(), static_cast<std::size_t>(kRuns)) << run.out.substr(0, 2000);

  const std::vector<double>* sides[] = {&spice.low, &spice.high};
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const auto& g = ours->figures.edgeGainDb[e];
    const std::string what = "gain at " + std::to_string(edges[e]) + " Hz";
    expectWithinRanks(g.p5, *sides[e == 0 ? 0 : 1], 0.05, what);
    expectWithinRanks(g.p50, *sides[e == 0 ? 0 : 1], 0.50, what);
    expectWithinRanks(g.p95, *sides[e == 0 ? 0 : 1], 0.95, what);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, ToleranceSpread, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
