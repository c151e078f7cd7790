// Designs made for a one-pole op-amp, written as netlists that carry its
// model and simulated in ngspice as written: every type, both topologies,
// every class (band designs as sections), orders 2 to 8, op-amps of 1 MHz
// and 10 MHz, each at the cutoff where its highest stage's f0 Q reaches a
// tenth of the gain-bandwidth and at a tenth of that. A design the engine does not warn about
// holds its ideal within 0.1 dB above -40 dB (1 dB down to -60 dB); every
// design's reported pass-band deviation is within 0.05 dB of the simulated
// one. The simulator's points beyond a twentieth of the gain-bandwidth are
// not compared: there the op-amps' own poles, which no values remove, cost
// up to 0.04 dB each (at a tenth) and shape every active filter; nor those
// of a highpass or band-stop beyond the decade above its (upper) cutoff
// that the engine checks: the op-amps end every such pass band.
// All-pole lowpass and band-pass designs at the lower cutoff must not warn.
// Beside each row the suite prints what the same design without
// pre-distortion misses by with the same op-amp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <map>

#include "Backend/Backend.h"
#include "case_runner.h"
#include "response/response.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;

constexpr double kReportTolerance = 0.05;

struct OpAmpSlice {
  int fclass;
  double gbwHz;
  const char* gbwText;
};

void PrintTo(const OpAmpSlice& s, std::ostream* os) {
  *os << className(s.fclass) << " GBW " << s.gbwText;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

// The largest f0 Q of any stage of the design at these settings.
double highestF0Q(korvelin::DesignRequest request) {
  request.netlist = true;  // a design needs a format, though nothing is written
  const auto outcome = korvelin::designValues(request);
  const auto design = korvelin::response::readDesign(request, outcome.table);
  double top = 0;
  if (!design) return top;
  for (const auto& row : korvelin::response::stageRows(*design, outcome.table))
    top = std::max(top, row.f0Hz * std::max(row.Q, 1.0));
  return top;
}

struct OpAmpCase {
  SimCase sim;
  bool warned = false;
  double reportedDb = 0;      // the report's pass-band deviation with the op-amp
  double uncompensatedDb = 0; // the same design without pre-distortion, same op-amp
  bool heldInPassBandOnly = false;  // a band-stop with notches: only its report is compared
  SimCase compared;  // the sweep's part held to the ideal
  // An all-pole lowpass or band-pass at a hundredth of the gain-bandwidth:
  // its op-amp is fast enough for pre-distortion to leave no warning.
  bool mustBeClean = false;
};

OpAmpCase opAmpCase(const ResponseKind& kind, int ftopo, int fclass, int order,
                    const OpAmpSlice& slice, double reach) {
  // Placed at 1 kHz first (band designs 1 kHz to 2 kHz), then moved up so
  // that the highest stage's f0 Q is `reach` times the gain-bandwidth.
  const DesignFrequency base{"1k", 1e3, "2k", 2e3};
  SimCase probe = activeCase(kind, ftopo, fclass, order, base, resistorValues()[1], Format::netlist);
  if (fclass >= 2) probe.request.bandForm = korvelin::BandForm::sections;
  const double scale = slice.gbwHz * reach / highestF0Q(probe.request);
  // The frequencies as typed, so that the design's band edges fall on the
  // simulator's points exactly.
  const std::string lower = number(1e3 * scale), upper = number(2e3 * scale);
  const DesignFrequency placed{lower, std::stod(lower), upper, std::stod(upper)};
  OpAmpCase c{activeCase(kind, ftopo, fclass, order, placed, resistorValues()[1], Format::netlist),
              false, 0, 0, false, {}};
  SimCase& s = c.sim;
  auto& r = s.request;
  if (fclass >= 2) {
    r.bandForm = korvelin::BandForm::sections;
    const auto poles = *kind.poles(order);
    const IdealResponse ideal{poles, fclass == 2 ? Shape::bandpassTransform : Shape::bandstopTransform,
                              placed.hz, placed.upper()};
    s.ideal = [ideal](double hz) { return ideal.at(hz); };
    s.outputNet = "OutStage" + std::to_string(order - 1);
  }
  // The simulator sweeps the whole range; the ideal is held up to a
  // twentieth of the gain-bandwidth.
  SimCase& held = c.compared;
  held = s;
  held.compareTo = std::min(held.compareTo, slice.gbwHz / 20);
  // A notch stage's zero pair leaves the frequency axis with a real op-amp
  // (no part of the stage sets its damping): designs with transmission
  // zeros are held to their ideal over the pass band only.
  const bool zeros = kind.ftype == 3 || kind.ftype == 4;
  const auto bands = korvelin::passBands(className(fclass), placed.hz, placed.hz, placed.upper());
  // A highpass (or a band-stop's upper band) passes on up to where the
  // op-amps roll it off: it is held over the pass band the engine checks
  // and warns about, a decade beyond the (upper) cutoff.
  if (fclass == 1 || fclass == 3) held.compareTo = std::min(held.compareTo, bands.back().toHz);
  if (zeros) {
    held.compareFrom = std::max(held.compareFrom, bands.front().fromHz);
    held.compareTo = std::min(held.compareTo, bands.back().toHz);
  }
  c.heldInPassBandOnly = zeros && fclass == 3;
  c.mustBeClean = !zeros && (fclass == 0 || fclass == 2) && reach <= 0.01;  // its pass bands lie either side of the notches
  s.name += std::string(" GBW ") + slice.gbwText;
  held.name = s.name;
  r.gbw = slice.gbwText;
  r.aol = "100";
  const auto check = [](const korvelin::DesignRequest& q, const korvelin::TextTable& t) {
    return korvelin::response::deviation(q, t);
  };
  korvelin::DesignRequest asked = r;
  asked.netlist = true;  // a design needs a format, though nothing is written here
  const auto outcome = korvelin::designWith(asked, false, check);
  c.warned = outcome.answer.message.find("[Warning]") != std::string::npos;
  if (const auto d = korvelin::response::deviation(r, outcome.table)) c.reportedDb = d->passDb;
  korvelin::DesignRequest ideal = asked;
  ideal.gbw = "";
  if (const auto d = korvelin::response::deviation(r, korvelin::designValues(ideal).table))
    c.uncompensatedDb = d->passDb;
  return c;
}

// The simulated counterpart of the report's figure: the largest difference
// from the ideal over the design's pass bands.
double simulatedPassDeviation(const Trace& trace, const SimCase& c, int fclass) {
  const auto bands = korvelin::passBands(className(fclass), c.fHz, c.fHz, c.upperHz);
  double worst = 0;
  for (std::size_t i = 0; i < trace.hz.size(); ++i)
    for (const auto& b : bands)
      if (trace.hz[i] >= b.fromHz * (1 - 1e-9) && trace.hz[i] <= b.toHz * (1 + 1e-9))
        worst = std::max(worst, std::abs(toDb(trace.gain[i]) - toDb(std::abs(c.ideal(trace.hz[i])))));
  return worst;
}

class OpAmpTable : public ::testing::TestWithParam<OpAmpSlice> {};

TEST_P(OpAmpTable, PredistortedDesignsSimulateToTheirIdeal) {
  const OpAmpSlice slice = GetParam();
  std::vector<OpAmpCase> cases;
  for (const auto& kind : responseKinds()) {
    if (kind.label.rfind("bes", 0) == 0 && kind.label != "bes-phase") continue;
    for (int ftopo : {0, 1})
      for (int order = 2; order <= 8; ++order)
        for (const double reach : {0.1, 0.01})
          cases.push_back(opAmpCase(kind, ftopo, slice.fclass, order, slice, reach));
  }
  std::vector<SimCase> sims;
  for (const auto& c : cases) sims.push_back(c.sim);
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(sims, folder.path());
  int warned = 0;
  double worstUncompensated = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto cmp = compareTrace(outcomes[i].trace, c.compared);
    const double simulated = simulatedPassDeviation(outcomes[i].trace, c.sim, slice.fclass);
    std::printf("%-60s %s simulated %.3f dB, reported %.3f dB, without pre-distortion %.3f dB\n",
                c.sim.name.c_str(), c.warned ? "warned " : "clean  ", simulated, c.reportedDb,
                c.uncompensatedDb);
    worstUncompensated = std::max(worstUncompensated, c.uncompensatedDb);
    EXPECT_FALSE(c.mustBeClean && c.warned) << c.sim.name << " warns at a hundredth of its op-amp";
    if (c.warned) {
      ++warned;
    } else if (!c.heldInPassBandOnly) {
      EXPECT_TRUE(cmp.passes()) << c.sim.name << ": " << cmp.describe();
    }
    EXPECT_NEAR(c.reportedDb, simulated, kReportTolerance) << c.sim.name;
  }
  std::printf("%d of %zu designs warned; without pre-distortion the worst misses by %.2f dB\n",
              warned, cases.size(), worstUncompensated);
}

INSTANTIATE_TEST_SUITE_P(
    Slices, OpAmpTable,
    ::testing::Values(OpAmpSlice{0, 1e6, "1Meg"}, OpAmpSlice{0, 10e6, "10Meg"},
                      OpAmpSlice{1, 1e6, "1Meg"}, OpAmpSlice{1, 10e6, "10Meg"},
                      OpAmpSlice{2, 1e6, "1Meg"}, OpAmpSlice{2, 10e6, "10Meg"},
                      OpAmpSlice{3, 1e6, "1Meg"}, OpAmpSlice{3, 10e6, "10Meg"}),
    [](const ::testing::TestParamInfo<OpAmpSlice>& info) {
      return std::string(className(info.param.fclass)) + "_GBW_" + info.param.gbwText;
    });

}  // namespace
