// Chebyshev II and elliptic active designs with their zeros: every lowpass,
// highpass and band-pass design of orders 1 to 8 (band-pass even), both
// topologies, cutoffs 100 Hz, 1 kHz and 1 MHz, resistors 1k, 10k and 100k,
// attenuation 40 and 80 dB, ripple 0.1 and 1 dB (elliptic), written as
// KiCad and LTspice schematics and simulated in ngspice: within 0.1 dB of
// the full response (poles and zeros) where it is above -40 dB, 1 dB down to
// -60 dB, and the stop band, from its edge on, at least the attenuation
// asked for below the pass band's peak (0.5 dB allowed).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "Backend/poles.h"
#include "case_runner.h"
#include "full_responses.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;

constexpr double kStopAllowance = 0.5;

struct NotchKind {
  ResponseKind kind;
  std::string att;
  double attDb = 0;
  double stopEdge = 0;  // normalised, from the independent closed forms (order-dependent)
};

// The responses of the table, each with its attenuation (and ripple).
std::vector<NotchKind> notchKinds(int order) {
  std::vector<NotchKind> kinds;
  for (double att : {40.0, 80.0}) {
    const std::string a = att == 40.0 ? "40" : "80";
    kinds.push_back({{"ch2-" + a, 3, 0, [att](int n) { return korvelin::chebII_poles(n, att); }},
                     a, att, chebyshevIIZeros(order, att).stopEdge});
    for (double rip : {0.1, 1.0}) {
      const std::string r = rip == 0.1 ? "0.1" : "1";
      kinds.push_back({{"ell-" + a + "-" + r, 4, 0,
                        [att, rip](int n) { return korvelin::ellip_poles(n, rip, att); }, r},
                       a, att, ellipticZeros(order, rip, att).stopEdge});
    }
  }
  return kinds;
}

struct NotchCase {
  SimCase sim;
  double attDb = 0;
  double lowStopHz = 0, highStopHz = 0;  // stop band below / above (0: none)
};

std::vector<NotchCase> notchCases(const DesignFrequency& f, Format format) {
  std::vector<NotchCase> cases;
  for (int order = 1; order <= 8; ++order)
    for (const auto& k : notchKinds(order))
      for (int ftopo = 0; ftopo < 2; ++ftopo)
        for (int fclass = 0; fclass < 3; ++fclass)
          for (const auto& resistor : resistorValues()) {
            if (fclass == 2 && order % 2) continue;
            NotchCase c{activeCase(k.kind, ftopo, fclass, order, f, resistor, format), k.attDb};
            c.sim.request.att = k.att;
            c.sim.name += " att " + k.att;
            const double upper = f.upper();
            if (fclass == 0) c.highStopHz = f.hz * k.stopEdge;
            if (fclass == 1) c.lowStopHz = f.hz / k.stopEdge;
            if (fclass == 2) c.highStopHz = upper * k.stopEdge, c.lowStopHz = f.hz / k.stopEdge;
            cases.push_back(std::move(c));
          }
  return cases;
}

// Attenuation below the pass band's peak in the stop bands (dB), from the
// simulated points; infinity where the sweep holds no stop-band point.
double stopBandAttenuation(const NotchCase& c, const Trace& t) {
  double peak = -1e9, stop = -1e9;
  for (std::size_t i = 0; i < t.hz.size(); ++i) {
    const double hz = t.hz[i], g = toDb(t.gain[i]);
    if (hz < c.sim.compareFrom || hz > c.sim.compareTo) continue;
    peak = std::max(peak, g);
    const bool below = c.lowStopHz > 0 && hz <= c.lowStopHz;
    const bool above = c.highStopHz > 0 && hz >= c.highStopHz;
    if (below || above) stop = std::max(stop, g);
  }
  return stop > -1e9 ? peak - stop : std::numeric_limits<double>::infinity();
}

class NotchTable : public ::testing::TestWithParam<TableSlice> {};

TEST_P(NotchTable, FullResponseAndStopBandReached) {
  const auto& f = designFrequencies().at(GetParam().frequency);
  const auto cases = notchCases(f, GetParam().format);
  std::vector<SimCase> sims;
  for (const auto& c : cases) sims.push_back(c.sim);
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(sims, folder.path());
  ASSERT_EQ(outcomes.size(), cases.size());

  std::map<std::string, double> worst;  // per response and topology, above -40 dB
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto& cmp = outcomes[i].comparison;
    auto& w = worst[familyOf(c.sim.name)];
    w = std::max(w, cmp.worstPass);
    const double att = stopBandAttenuation(c, outcomes[i].trace);
    const bool ok = cmp.passes() && att >= c.attDb - kStopAllowance;
    if (ok) continue;
    ++failed;
    ADD_FAILURE() << c.sim.name << ": " << cmp.describe() << "; stop band " << att
                  << " dB below the peak";
  }
  std::printf("%zu designs with zeros, %d failed; worst deviation above -40 dB:\n", cases.size(),
              failed);
  printWorstByFamily(worst);
}

INSTANTIATE_TEST_SUITE_P(WithZeros, NotchTable,
                         ::testing::Values(TableSlice{0, Format::kicad}, TableSlice{1, Format::kicad},
                                           TableSlice{2, Format::kicad},
                                           TableSlice{0, Format::ltspice},
                                           TableSlice{1, Format::ltspice},
                                           TableSlice{2, Format::ltspice},
                                           TableSlice{1, Format::netlist}),
                         sliceName);

}  // namespace
