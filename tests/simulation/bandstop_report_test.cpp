// Band-stop designs through the same simulation, reported and not held to the
// tolerance: the active band-stop stage joins its lowpass and highpass
// networks at one op-amp input, which loads both (the engine warns about it).
// The table lists the worst deviation from the ideal sum in each pass band
// (where the ideal is less than 3 dB down) and the depth of the notch,
// simulated and ideal.
#include <gtest/gtest.h>

#include <cstdio>

#include "scratch_folder.h"
#include "case_runner.h"

namespace {

using namespace simulation;

// A pass band is where the ideal sum is less than 3 dB down, outside the corners.
constexpr double kPassBandEdge = -3.0;

struct BandStopFigures {
  double lowBand = 0, highBand = 0;           // worst |simulated - ideal| (dB)
  double notch = 1e9, idealNotch = 1e9;       // lowest gain between the corners (dB)
};

BandStopFigures figures(const SimCase& c, const Trace& t) {
  BandStopFigures b;
  for (std::size_t i = 0; i < t.hz.size(); ++i) {
    const double hz = t.hz[i];
    const double sim = toDb(t.gain[i]), ideal = toDb(std::abs(c.ideal(hz)));
    const bool pass = ideal > kPassBandEdge;
    if (pass && hz >= c.compareFrom && hz <= c.fHz) b.lowBand = std::max(b.lowBand, std::abs(sim - ideal));
    if (pass && hz >= c.upperHz && hz <= c.compareTo) b.highBand = std::max(b.highBand, std::abs(sim - ideal));
    if (hz > c.fHz && hz < c.upperHz) {
      b.notch = std::min(b.notch, sim);
      b.idealNotch = std::min(b.idealNotch, ideal);
    }
  }
  return b;
}

TEST(BandStopReport, SimulatedAgainstIdealSum) {
  const auto& f = designFrequencies()[1];
  for (Format format : {Format::kicad, Format::ltspice}) {
    std::vector<SimCase> cases;
    for (const auto& c : activeBandStopCases(f, format))
      if (c.resistorOhm == 1e4) cases.push_back(c);
    schematics_test::ScratchFolder folder;
    const auto outcomes = simulateCases(cases, folder.path());
    std::printf("%-40s %12s %12s %12s %12s\n", "band-stop design", "low band dB",
                "high band dB", "notch dB", "ideal notch");
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const auto b = figures(cases[i], outcomes[i].trace);
      std::printf("%-40s %12.2f %12.2f %12.2f %12.2f\n", cases[i].name.c_str(), b.lowBand,
                  b.highBand, b.notch, b.idealNotch);
      EXPECT_FALSE(outcomes[i].trace.hz.empty()) << cases[i].name;  // it was simulated
    }
  }
  std::printf("ngspice time %.1f s\n", ngspiceTime().count());
}

}  // namespace
