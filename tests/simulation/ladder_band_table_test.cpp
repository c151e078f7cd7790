// Every band-pass and band-stop LC ladder (Butterworth, Chebyshev I at 0.5 and
// 1 dB, Bessel in its three normalisations, Legendre; orders 1 to 8; 50 and
// 600 ohm; corners 1 kHz/1.1 kHz, 1 kHz/4 kHz and 10 kHz/1 MHz), written as a
// KiCad and an LTspice schematic, read back and simulated in ngspice, shows
// its prototype under the band transform times the divider of its
// terminations: within 0.1 dB where that is above -40 dB, within 1 dB down to
// -60 dB, from a hundredth of the lower corner to a hundred times the upper.
// At each corner it shows the prototype's gain at its edge (-3 dB for
// Butterworth, the ripple for Chebyshev I) within 0.1 dB.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "case_runner.h"
#include "ladder_table.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;

constexpr double kCornerTolerance = 0.1;  // dB

// The simulated gain at exactly `hz`, if the trace holds that point.
std::optional<double> gainAt(const Trace& t, double hz) {
  for (std::size_t i = 0; i < t.hz.size(); ++i)
    if (std::abs(t.hz[i] - hz) <= 1e-9 * hz) return t.gain[i];
  return std::nullopt;
}

// Largest |simulated - expected| in dB at the two corners; a corner missing
// from the trace counts as infinitely far.
double cornerDeviation(const Trace& t, const SimCase& c, double edgeGain) {
  double worst = 0;
  for (const double corner : {c.fHz, c.upperHz}) {
    const auto gain = gainAt(t, corner);
    worst = std::max(worst, gain ? std::abs(toDb(*gain) - toDb(edgeGain)) : INFINITY);
  }
  return worst;
}

// The kind of a case: the first word of its name.
const ResponseKind& kindOf(const SimCase& c) {
  for (const auto& kind : ladderKinds())
    if (c.name.rfind(kind.label + " ", 0) == 0) return kind;
  throw std::out_of_range("no kind for " + c.name);
}

struct BandSlice {
  std::size_t band;  // index into ladderBands()
  Format format;
};

std::string bandSliceName(const ::testing::TestParamInfo<BandSlice>& info) {
  const auto& b = ladderBands().at(info.param.band);
  std::string name = std::string(formatName(info.param.format)) + "_" +
                     b.lowerText + "_" + b.upperText + "Hz";
  for (char& ch : name)
    if (ch == '.') ch = 'p';
  return name;
}

class LadderBandTable : public ::testing::TestWithParam<BandSlice> {};

TEST_P(LadderBandTable, EveryBandLadderShowsItsTransformedPrototype) {
  const auto cases = ladderBandCases(ladderBands().at(GetParam().band), GetParam().format);
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path());
  ASSERT_EQ(outcomes.size(), cases.size());

  std::map<std::string, std::pair<double, double>> worstOfFamily;  // response, corners
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto& cmp = outcomes[i].comparison;
    // A netlist deck sweeps on its own decade grid, which need not land on
    // the corners; its points are held to the transformed prototype above.
    const double corners =
        c.format == Format::netlist
            ? 0.0
            : cornerDeviation(outcomes[i].trace, c, ladderEdgeGain(kindOf(c), c.order));
    auto& worst = worstOfFamily[kindOf(c).label + " " + className(c.request.fclass)];
    worst = {std::max(worst.first, cmp.worstPass), std::max(worst.second, corners)};
    if (!cmp.passes()) ADD_FAILURE() << c.name << ": " << cmp.describe();
    if (!(corners <= kCornerTolerance))
      ADD_FAILURE() << c.name << ": the corners lie " << corners << " dB from the prototype's edge";
    failed += !cmp.passes() || !(corners <= kCornerTolerance);
  }
  std::printf("%zu band ladders, %d outside the tolerance; worst deviation above -40 dB and at "
              "the corners by family:\n",
              cases.size(), failed);
  for (const auto& [name, worst] : worstOfFamily)
    std::printf("  %-16s %.4f dB  %.4f dB\n", name.c_str(), worst.first, worst.second);
  std::printf("ngspice time so far %.1f s\n", ngspiceTime().count());
}

INSTANTIATE_TEST_SUITE_P(AllBandLadders, LadderBandTable,
                         ::testing::Values(BandSlice{0, Format::kicad}, BandSlice{1, Format::kicad},
                                           BandSlice{2, Format::kicad},
                                           BandSlice{0, Format::ltspice},
                                           BandSlice{1, Format::ltspice},
                                           BandSlice{2, Format::ltspice},
                                           BandSlice{1, Format::netlist}),
                         bandSliceName);

}  // namespace
