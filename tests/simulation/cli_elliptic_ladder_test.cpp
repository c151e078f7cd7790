// The command line's elliptic ladders of orders 5 and 6 (1 kHz, 1 dB ripple,
// 60 dB, 50 ohm: the defaults), written by korvelin-cli exactly as a user asks
// for them with every output, simulated in both formats: each follows its full
// response (the modified one for order 6) and sits at the bottom of its ripple
// on the 1 kHz edge; the answer of order 6 says that it is the modified form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "case_runner.h"
#include "ladder_ideal.h"
#include "ladder_table.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "zero_ladder_table.h"

namespace {

using namespace simulation;
namespace fs = std::filesystem;

const ZeroKind kElliptic{"ell-1dB-60dB", 4, 1.0, 60.0, "1", "60"};

fs::path writeWithCli(const SimCase& c, const fs::path& folder, const std::string& name) {
  const auto r = korvelin::testing::runProgram(
      KORVELIN_CLI, {"design", "--type", "elliptic", "--topology", "lumped", "--order",
                     std::to_string(c.order), "--kicad", "--ltspice", "--text", "--out",
                     folder.string(), "--name", name},
      folder.string());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("modified even-order response") != std::string::npos, c.order % 2 == 0)
      << r.out;
  const std::string report = schematics_test::readFile(folder / (name + ".txt"));
  EXPECT_NE(report.find("Series arm 2: tank C2 and L1 in parallel in the line"),
            std::string::npos)
      << report;
  const fs::path file = folder / (name + (c.format == Format::kicad ? ".sch" : ".asc"));
  if (!fs::exists(file)) throw std::runtime_error("korvelin-cli wrote no " + file.string());
  return file;
}

TEST(CliEllipticLadders, OrdersFiveAndSixFollowTheirResponseInBothFormats) {
  const DesignFrequency oneKilohertz{"1k", 1e3, "4k", 0};
  std::vector<SimCase> cases;
  for (int order : {5, 6})
    for (const Format format : {Format::kicad, Format::ltspice}) {
      SimCase c = zeroLadderCase(kElliptic, 0, order, oneKilohertz, ladderImpedances().front(),
                                 format);
      c.span = LinearSweep{900, 1100, 201};  // every hertz through the edge
      cases.push_back(c);
    }
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path(), writeWithCli);
  const double edgeDb = toDb(ladderDividerGain(1.0)) - kElliptic.rippleDb;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& cmp = outcomes[i].comparison;
    EXPECT_TRUE(cmp.passes()) << cases[i].name << ": " << cmp.describe();
    const auto& t = outcomes[i].trace;
    double atEdge = NAN;
    for (std::size_t k = 0; k < t.hz.size(); ++k)
      if (std::abs(t.hz[k] - 1000.0) < 1e-6) atEdge = toDb(t.gain[k]);
    EXPECT_NEAR(atEdge, edgeDb, 0.02) << cases[i].name;
    std::printf("%s: worst deviation %.4f dB above -40 dB, %.4f dB at 1 kHz\n",
                cases[i].name.c_str(), cmp.worstPass, atEdge);
  }
}

}  // namespace
