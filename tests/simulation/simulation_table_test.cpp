// Every active lowpass, highpass and band-pass design, written as a KiCad and
// an LTspice schematic, read back and simulated in ngspice, shows the response
// of its prototype poles: within 0.1 dB where that response is above -40 dB,
// within 1 dB down to -60 dB, from a hundredth of the design frequency (lower
// corner) to a hundred times it (upper corner). The values are the ones the
// files carry, rounded by the engine's engineering notation.
#include <gtest/gtest.h>

#include <cstdio>

#include "scratch_folder.h"
#include "case_runner.h"

namespace {

using namespace simulation;

class SimulationTable : public ::testing::TestWithParam<TableSlice> {};

TEST_P(SimulationTable, EverySchematicShowsItsIdealResponse) {
  const auto& frequency = designFrequencies().at(GetParam().frequency);
  const auto cases = activeCases(frequency, GetParam().format);
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path());
  ASSERT_EQ(outcomes.size(), cases.size());

  int failed = 0;
  double worstPass = 0, worstSkirt = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& cmp = outcomes[i].comparison;
    worstPass = std::max(worstPass, cmp.worstPass);
    worstSkirt = std::max(worstSkirt, cmp.worstSkirt);
    if (cmp.passes()) continue;
    ++failed;
    ADD_FAILURE() << cases[i].name << ": " << cmp.describe();
  }
  std::printf("%zu designs, %d outside the tolerance; worst deviation %.4f dB above -40 dB, "
              "%.4f dB from -40 to -60 dB; ngspice time %.1f s\n",
              cases.size(), failed, worstPass, worstSkirt, ngspiceTime().count());
}

INSTANTIATE_TEST_SUITE_P(AllDesigns, SimulationTable,
                         ::testing::Values(TableSlice{0, Format::kicad}, TableSlice{1, Format::kicad},
                                           TableSlice{2, Format::kicad},
                                           TableSlice{0, Format::ltspice},
                                           TableSlice{1, Format::ltspice},
                                           TableSlice{2, Format::ltspice},
                                           TableSlice{1, Format::netlist}),
                         sliceName);

}  // namespace
