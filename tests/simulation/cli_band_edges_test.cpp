// The command line's third-order Butterworth band-stop ladder from 1 kHz to
// 4 kHz, written by korvelin-cli exactly as a user asks for it, simulated in
// both formats: its -3 dB edges lie on the corners, and it follows the
// transformed prototype everywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "case_runner.h"
#include "ladder_table.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;
namespace fs = std::filesystem;

constexpr double kEdgeDb = -3.0103;  // half power, relative to the flat gain

// Writes the case's file by running the command line in the folder.
fs::path writeWithCli(const SimCase& c, const fs::path& folder, const std::string& name) {
  const bool kicad = c.format == Format::kicad;
  const auto r = korvelin::testing::runProgram(
      KORVELIN_CLI, {"design", "--topology", "lumped", "--class", "bandstop", "--lower", "1k",
                     "--upper", "4k", "--order", "3", "--kicad", "--ltspice", "--text", "--out",
                     folder.string(), "--name", name},
      folder.string());
  EXPECT_TRUE(r.out.starts_with("Success\n")) << r.out << r.err;
  EXPECT_EQ(r.exitCode, 0);
  const fs::path file = folder / (name + (kicad ? ".sch" : ".asc"));
  if (!fs::exists(file)) throw std::runtime_error("korvelin-cli wrote no " + file.string());
  return file;
}

// Where the trace crosses `level` dB relative to `flat`, interpolated in log f.
std::vector<double> crossings(const Trace& t, double flat, double level) {
  std::vector<double> at;
  for (std::size_t i = 1; i < t.hz.size(); ++i) {
    const double a = toDb(t.gain[i - 1] / flat) - level, b = toDb(t.gain[i] / flat) - level;
    if ((a < 0) == (b < 0)) continue;
    at.push_back(t.hz[i - 1] * std::pow(t.hz[i] / t.hz[i - 1], a / (a - b)));
  }
  return at;
}

TEST(CliBandEdges, ThirdOrderButterworthBandStopHasItsEdgesOnTheCorners) {
  const auto& butterworth = ladderKinds().front();
  const BandCorners band{"1k", "4k", 1e3, 4e3};
  std::vector<SimCase> cases;
  for (const Format format : {Format::kicad, Format::ltspice}) {
    SimCase c = ladderBandCase(butterworth, 3, 3, band, ladderImpedances().front(), format);
    c.span = LinearSweep{900, 4100, 321};  // every 10 Hz through 1 kHz and 4 kHz
    cases.push_back(c);
  }
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path(), writeWithCli);
  const double flat = ladderFlatGain(butterworth, 3);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& t = outcomes[i].trace;
    EXPECT_TRUE(outcomes[i].comparison.passes()) << cases[i].name << ": "
                                                 << outcomes[i].comparison.describe();
    const auto edges = crossings(t, flat, kEdgeDb);
    ASSERT_EQ(edges.size(), 2u) << cases[i].name;
    std::printf("%s: -3 dB edges at %.2f Hz and %.2f Hz\n", cases[i].name.c_str(), edges[0],
                edges[1]);
    EXPECT_NEAR(edges[0], 1000, 3) << cases[i].name;
    EXPECT_NEAR(edges[1], 4000, 12) << cases[i].name;
  }
}

}  // namespace
