// The stop-band attenuation the estimate reports is the one the written
// circuit has: designs written as schematics, simulated in ngspice at the
// stop-band frequency, against getSatt for the same fields. getSatt reports
// whole decibels rounded down, so the simulated attenuation must lie within
// 0.5 dB of the interval [reported, reported + 1).
//
// Every type (Chebyshev II and elliptic with their zeros, 60 dB, realised by
// notch stages) and every class (band-stop as two chains and a summing
// stage), alternating topologies and formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "case_runner.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;

constexpr double kToleranceDb = 0.5;

// The stop-band frequency of each class, for designs at 1 kHz (band designs
// 1 kHz to 4 kHz; band-stop attenuates between the corners): text for the
// estimate, number for the comparison.
struct StopFrequency {
  int fclass;
  const char* text;
  double hz;
};
const StopFrequency kStops[] = {
    {0, "2k5", 2.5e3}, {1, "400", 400}, {2, "10k", 1e4}, {3, "2k", 2e3}};

std::vector<SimCase> casesOf(const StopFrequency& stop) {
  const auto& frequency = designFrequencies().at(1);  // 1 kHz
  const auto& resistor = resistorValues().at(1);      // 10k
  std::vector<SimCase> cases;
  int i = 0;
  for (const auto& kind : responseKinds()) {
    for (int order : {2, 3, 6}) {
      if (stop.fclass >= 2 && order % 2) continue;
      // Alternate topologies and formats so both writers of both stages are seen.
      SimCase c = activeCase(kind, i % 2, stop.fclass, order, frequency, resistor,
                             (i / 2) % 2 ? Format::ltspice : Format::kicad);
      c.request.fs = stop.text;
      // The sweep starts on the stop-band frequency and spans one step of its
      // 40 points a decade (a shorter span leaves the simulator no step to take).
      c.compareFrom = stop.hz;
      c.compareTo = stop.hz * 1.1;
      cases.push_back(std::move(c));
      ++i;
    }
  }
  return cases;
}

korvelin::StatusPair estimate(const SimCase& c) {
  const auto& r = c.request;
  return korvelin::getSatt(r.fc, r.fs, r.order, r.ftype, r.fclass, r.rip, r.lcorner, r.ucorner,
                           r.att, r.op, r.bandForm);
}

class EstimateAgreement : public ::testing::TestWithParam<StopFrequency> {};

TEST_P(EstimateAgreement, SimulatedAttenuationIsTheReportedOne) {
  const StopFrequency& stop = GetParam();
  const auto cases = casesOf(stop);
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path());
  ASSERT_EQ(outcomes.size(), cases.size());
  double worst = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& trace = outcomes[i].trace;
    ASSERT_FALSE(trace.hz.empty()) << cases[i].name;
    ASSERT_NEAR(trace.hz.front() / stop.hz, 1.0, 1e-9) << cases[i].name;
    const double simulated = -toDb(trace.gain.front());
    const auto reported = estimate(cases[i]);
    ASSERT_EQ(reported.code, 0) << cases[i].name << ": " << reported.message;
    const double low = std::stod(reported.message);
    const double off = simulated < low ? low - simulated : std::max(0.0, simulated - (low + 1));
    worst = std::max(worst, off);
    EXPECT_LE(off, kToleranceDb) << cases[i].name << ": simulated " << simulated
                                 << " dB, estimate " << reported.message << " dB";
  }
  std::printf("%zu designs at %s Hz; largest distance of a simulated attenuation from its "
              "estimate's interval %.4f dB\n",
              cases.size(), stop.text, worst);
}

INSTANTIATE_TEST_SUITE_P(Classes, EstimateAgreement, ::testing::ValuesIn(kStops),
                         [](const auto& info) {
                           return std::string(className(info.param.fclass));
                         });

}  // namespace
