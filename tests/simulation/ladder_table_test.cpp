// Every lowpass and highpass LC ladder (Butterworth, Chebyshev I at 0.5 and
// 1 dB, Bessel in its three normalisations, Legendre; orders 1 to 10; 50 and
// 600 ohm; 1 kHz and 1 MHz), written as a KiCad and an LTspice schematic,
// read back and simulated in ngspice, shows the all-pole response of its
// prototype times the divider of its terminations: within 0.1 dB where that
// response is above -40 dB, within 1 dB down to -60 dB, from a hundredth to a
// hundred times the cutoff.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "scratch_folder.h"
#include "case_runner.h"
#include "ladder_table.h"

namespace {

using namespace simulation;

// The family of a case: its response kind and class, the first two words of its name.
std::string family(const SimCase& c) {
  const auto kind = c.name.substr(0, c.name.find(' '));
  return kind + " " + className(c.request.fclass);
}

class LadderTable : public ::testing::TestWithParam<TableSlice> {};

TEST_P(LadderTable, EveryLadderShowsItsIdealResponse) {
  const auto& frequency = designFrequencies().at(GetParam().frequency);
  const auto cases = ladderCases(frequency, GetParam().format);
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path());
  ASSERT_EQ(outcomes.size(), cases.size());

  std::map<std::string, double> worstOfFamily;
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& cmp = outcomes[i].comparison;
    auto& worst = worstOfFamily[family(cases[i])];
    worst = std::max(worst, cmp.worstPass);
    if (cmp.passes()) continue;
    ++failed;
    ADD_FAILURE() << cases[i].name << ": " << cmp.describe();
  }
  std::printf("%zu ladders, %d outside the tolerance; worst deviation above -40 dB by family:\n",
              cases.size(), failed);
  for (const auto& [name, worst] : worstOfFamily) std::printf("  %-16s %.4f dB\n", name.c_str(), worst);
  std::printf("ngspice time so far %.1f s\n", ngspiceTime().count());
}

INSTANTIATE_TEST_SUITE_P(AllLadders, LadderTable,
                         ::testing::Values(TableSlice{1, Format::kicad}, TableSlice{2, Format::kicad},
                                           TableSlice{1, Format::ltspice},
                                           TableSlice{2, Format::ltspice},
                                           TableSlice{1, Format::netlist}),
                         sliceName);

}  // namespace
