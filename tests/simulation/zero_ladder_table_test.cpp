// Every Chebyshev II and elliptic LC ladder of the table (lowpass and
// highpass, orders 2 to 10, 40 and 80 dB, ripple 0.1 and 1 dB, 50 and 600
// ohm, 1 kHz and 10 MHz), written as a KiCad and an LTspice schematic, read
// back and simulated in ngspice, shows its full response (poles and zeros,
// the modified form for even orders) times the divider of its terminations:
// within 0.1 dB where that response is above -40 dB, within 1 dB down to
// -60 dB, from a hundredth to a hundred times the corner; and from the stop
// edge on it stays at the attenuation asked for. Band-pass and band-stop
// ladders (orders 2 to 8, 50 ohm, two corner pairs) follow the same response
// under the band transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "case_runner.h"
#include "ladder_ideal.h"
#include "scratch_folder.h"
#include "zero_ladder_table.h"

namespace {

using namespace simulation;

// How far above its attenuation (below the divider) the simulated stop band
// rises at worst, in dB: 0 or less where it holds the attenuation.
double stopBandExcess(const Trace& trace, const SimCase& c, const ZeroKind& kind) {
  const double edge = zeroLadderStopEdge(kind, c.order);
  const double floorDb = toDb(ladderDividerGain(1.0)) - kind.attDb;
  double excess = -1e9;
  for (std::size_t i = 0; i < trace.hz.size(); ++i) {
    const double w = lowpassFrequency(c.request.fclass, trace.hz[i], c.fHz, c.upperHz);
    if (w < edge * (1 + 1e-6) || trace.hz[i] < c.compareFrom || trace.hz[i] > c.compareTo) continue;
    excess = std::max(excess, toDb(trace.gain[i]) - floorDb);
  }
  return excess;
}

const ZeroKind& kindOf(const SimCase& c) {
  for (const auto& kind : zeroLadderKinds())
    if (c.name.rfind(kind.label + " ", 0) == 0) return kind;
  throw std::logic_error("no kind for " + c.name);
}

// The rounding of the values to five digits moves the stop-band peaks by a
// few hundredths of a dB; the simulator's own accuracy is finer.
constexpr double kStopBandAllowance = 0.1;

struct SliceOf {
  std::size_t frequency;
  Format format;
};

std::string sliceName(const ::testing::TestParamInfo<SliceOf>& info) {
  return std::string(formatName(info.param.format)) + "_" +
         zeroLadderFrequencies().at(info.param.frequency).text + "Hz";
}

// Simulates the cases and checks each against its full response and its
// stop band; prints the worst deviations by family.
void expectFullResponses(const std::vector<SimCase>& cases) {
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path());
  ASSERT_EQ(outcomes.size(), cases.size());

  std::map<std::string, double> worstOfFamily;
  double worstStop = -1e9;
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& cmp = outcomes[i].comparison;
    auto& worst = worstOfFamily[familyOf(cases[i].name) + " " + className(cases[i].request.fclass)];
    worst = std::max(worst, cmp.worstPass);
    const double stop = stopBandExcess(outcomes[i].trace, cases[i], kindOf(cases[i]));
    worstStop = std::max(worstStop, stop);
    EXPECT_LE(stop, kStopBandAllowance) << cases[i].name << ": the stop band rises " << stop
                                        << " dB above the attenuation asked for";
    if (cmp.passes()) continue;
    ++failed;
    ADD_FAILURE() << cases[i].name << ": " << cmp.describe();
  }
  std::printf("%zu ladders, %d outside the tolerance; worst deviation above -40 dB by family:\n",
              cases.size(), failed);
  printWorstByFamily(worstOfFamily);
  std::printf("worst stop-band rise above the attenuation: %.4f dB\n", worstStop);
}

class ZeroLadderTable : public ::testing::TestWithParam<SliceOf> {};

TEST_P(ZeroLadderTable, EveryLadderShowsItsFullResponse) {
  const auto& frequency = zeroLadderFrequencies().at(GetParam().frequency);
  expectFullResponses(zeroLadderCases(frequency, GetParam().format));
}

std::string bandSliceName(const ::testing::TestParamInfo<SliceOf>& info) {
  const auto& band = zeroLadderBands().at(info.param.frequency);
  return std::string(formatName(info.param.format)) + "_" + band.text + "Hz_" + band.upperText +
         "Hz";
}

// Band-pass and band-stop ladders of orders 2 to 8 at 50 ohm: the same
// response under the band transform, its stop band at the attenuation.
class ZeroBandLadderTable : public ::testing::TestWithParam<SliceOf> {};

TEST_P(ZeroBandLadderTable, EveryBandLadderShowsItsFullResponse) {
  const auto& band = zeroLadderBands().at(GetParam().frequency);
  expectFullResponses(zeroBandLadderCases(band, GetParam().format));
}

INSTANTIATE_TEST_SUITE_P(AllZeroLadders, ZeroLadderTable,
                         ::testing::Values(SliceOf{0, Format::kicad}, SliceOf{1, Format::kicad},
                                           SliceOf{0, Format::ltspice},
                                           SliceOf{1, Format::ltspice},
                                           SliceOf{1, Format::netlist}),
                         sliceName);

INSTANTIATE_TEST_SUITE_P(AllZeroBandLadders, ZeroBandLadderTable,
                         ::testing::Values(SliceOf{0, Format::kicad}, SliceOf{1, Format::kicad},
                                           SliceOf{0, Format::ltspice},
                                           SliceOf{1, Format::ltspice},
                                           SliceOf{0, Format::netlist}),
                         bandSliceName);

}  // namespace
