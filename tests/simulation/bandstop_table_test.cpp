// Every active band-stop design, written as a KiCad and an LTspice schematic,
// read back and simulated in ngspice, shows the complex sum of its lowpass
// half (at the lower corner) and its highpass half (at the upper corner):
// within 0.1 dB where that sum is above -40 dB, within 1 dB down to -60 dB.
// Chebyshev II and elliptic designs are held to the sum of what their stages
// realise, their poles.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "case_runner.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;

class BandStopTable : public ::testing::TestWithParam<TableSlice> {};

TEST_P(BandStopTable, EverySchematicShowsTheSumOfItsHalves) {
  const auto& corners = bandStopCorners().at(GetParam().frequency);
  const auto cases = activeBandStopCases(corners, GetParam().format);
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path());
  ASSERT_EQ(outcomes.size(), cases.size());

  std::map<std::string, double> worst;  // per type and topology, above -40 dB
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& cmp = outcomes[i].comparison;
    auto& w = worst[familyOf(cases[i].name)];
    w = std::max(w, cmp.worstPass);
    if (cmp.passes()) continue;
    ++failed;
    ADD_FAILURE() << cases[i].name << ": " << cmp.describe();
  }
  std::printf("%zu band-stop designs, %d outside the tolerance; worst deviation above -40 dB:\n",
              cases.size(), failed);
  printWorstByFamily(worst);
}

std::string cornerSliceName(const ::testing::TestParamInfo<TableSlice>& info) {
  const auto& f = bandStopCorners().at(info.param.frequency);
  return std::string(formatName(info.param.format)) + "_" + f.text + "_" +
         f.upperText + "Hz";
}

INSTANTIATE_TEST_SUITE_P(AllBandStops, BandStopTable,
                         ::testing::Values(TableSlice{0, Format::kicad}, TableSlice{1, Format::kicad},
                                           TableSlice{2, Format::kicad},
                                           TableSlice{0, Format::ltspice},
                                           TableSlice{1, Format::ltspice},
                                           TableSlice{2, Format::ltspice},
                                           TableSlice{1, Format::netlist}),
                         cornerSliceName);

}  // namespace
