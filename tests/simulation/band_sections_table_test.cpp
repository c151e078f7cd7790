// Active band designs realised as sections, written as KiCad and LTspice
// schematics and as netlists and simulated in ngspice, show the band
// transform of their prototype, computed here from the engine's prototype
// poles and zeros by substituting the transform: within 0.1 dB where it is
// above -40 dB, 1 dB down to -60 dB, each corner within 0.1 dB of the
// prototype's edge value, and Chebyshev II and elliptic designs at least the
// attenuation asked for below the pass band's peak over the transformed stop
// band. Every response (the three Bessel normalisations too), both
// topologies, band-pass and band-stop, orders 1 to 8 and four corner pairs;
// the resistors 1k, 10k and 100k take turns case by case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "Backend/Backend.h"
#include "case_runner.h"
#include "full_responses.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;

// Stop-band attenuation may fall this short of the asked value (the
// simulator's points straddle the edge).
constexpr double kStopAllowance = 0.1;

const std::vector<DesignFrequency>& cornerPairs() {
  static const std::vector<DesignFrequency> pairs = {{"1k", 1e3, "1.1k", 1.1e3},
                                                     {"1k", 1e3, "1.5k", 1.5e3},
                                                     {"1k", 1e3, "4k", 4e3},
                                                     {"100", 100.0, "100k", 1e5}};
  return pairs;
}

// The normalised stop-band edge of a Chebyshev II or elliptic prototype
// (0 for the all-pole responses).
double stopEdge(const ResponseKind& kind, int order) {
  if (kind.ftype == 3) return chebyshevIIZeros(order, 60).stopEdge;
  if (kind.ftype == 4) return ellipticZeros(order, 1, 60).stopEdge;
  return 0;
}

struct SectionCase {
  SimCase sim;
  double edgeDb = 0;               // the prototype's value at its pass-band edge
  double lowStopHz = 0, highStopHz = 0;  // band-pass: stop below / above; band-stop: between
};

// The prototype's value at its edge: -3.01 dB for the 3 dB responses, the
// ripple below the peak for Chebyshev I and elliptic, and what the Bessel
// normalisations give at 1.
double edgeValue(const korvelin::PoleResult& poles) {
  return toDb(std::abs(prototypeLowpass(poles, Complex(0, 1.0))));
}

SectionCase sectionCase(const ResponseKind& kind, int ftopo, int fclass, int order,
                        const DesignFrequency& corners, std::size_t index, Format format) {
  const auto& resistor = resistorValues()[index % resistorValues().size()];
  SectionCase c{activeCase(kind, ftopo, fclass, order, corners, resistor, format)};
  SimCase& s = c.sim;
  s.request.bandForm = korvelin::BandForm::sections;
  s.name += " sections";
  // One stage a section, the last one's output is the filter's.
  s.outputNet = "OutStage" + std::to_string(order - 1);
  const auto poles = *kind.poles(order);
  const IdealResponse ideal{poles, fclass == 2 ? Shape::bandpassTransform : Shape::bandstopTransform,
                            corners.hz, corners.upper()};
  s.ideal = [ideal](double hz) { return ideal.at(hz); };
  // A linear sweep with both corners on its points, one step beyond each
  // (the simulator may end a sweep a rounding short of its last point): at
  // least 100 steps across the band, each below half the lower corner.
  const double width = corners.upper() - corners.hz;
  const int steps = std::max(100, static_cast<int>(std::ceil(width / (0.5 * corners.hz))));
  const double step = width / steps;
  s.span = LinearSweep{corners.hz - step, corners.upper() + step, steps + 3};
  c.edgeDb = edgeValue(poles);
  const double ws = stopEdge(kind, order);
  if (ws > 0) {
    const double f0 = std::sqrt(corners.hz * corners.upper());
    if (fclass == 2) {
      c.highStopHz = (ws * width + std::sqrt(ws * ws * width * width + 4 * f0 * f0)) / 2;
      c.lowStopHz = f0 * f0 / c.highStopHz;
    } else {
      c.lowStopHz = (-width + std::sqrt(width * width + 4 * ws * ws * f0 * f0)) / (2 * ws);
      c.highStopHz = f0 * f0 / c.lowStopHz;
    }
  }
  return c;
}

std::vector<SectionCase> sectionCases(const DesignFrequency& corners, Format format) {
  std::vector<SectionCase> cases;
  std::size_t index = 0;
  for (const auto& kind : responseKinds())
    for (int ftopo = 0; ftopo < 2; ++ftopo)
      for (int fclass = 2; fclass <= 3; ++fclass)
        for (int order = 1; order <= 8; ++order)
          cases.push_back(sectionCase(kind, ftopo, fclass, order, corners, index++, format));
  return cases;
}

// The simulated value at f, where the trace has a point within 0.01 % of it
// (the schematics' spans put points on both corners; a netlist runs its own
// sweep, whose points the comparison with the transform covers).
std::optional<double> simulatedDbAt(const Trace& t, double f) {
  for (std::size_t i = 0; i < t.hz.size(); ++i)
    if (std::abs(t.hz[i] - f) <= 1e-7 * f) return toDb(t.gain[i]);
  return std::nullopt;
}

// The ideal's peak (dB) on a dense grid: the simulator's points may straddle
// the ripple's tops, the ideal has none to miss.
double idealPeakDb(const SectionCase& c) {
  double peak = -1e9;
  for (int i = 0; i <= 20000; ++i) {
    const double hz = c.sim.compareFrom * std::pow(c.sim.compareTo / c.sim.compareFrom, i / 20000.0);
    peak = std::max(peak, toDb(std::abs(c.sim.ideal(hz))));
  }
  return peak;
}

// The attenuation below the pass band's peak over the stop band (dB), or
// infinity where the design has none or the sweep no point in it.
double stopBandAttenuation(const SectionCase& c, const Trace& t, bool bandpass) {
  if (c.lowStopHz <= 0) return std::numeric_limits<double>::infinity();
  double stop = -1e9;
  for (std::size_t i = 0; i < t.hz.size(); ++i) {
    const double hz = t.hz[i];
    if (hz < c.sim.compareFrom || hz > c.sim.compareTo) continue;
    const bool inStop = bandpass ? (hz <= c.lowStopHz || hz >= c.highStopHz)
                                 : (hz >= c.lowStopHz && hz <= c.highStopHz);
    if (inStop) stop = std::max(stop, toDb(t.gain[i]));
  }
  return stop > -1e9 ? idealPeakDb(c) - stop : std::numeric_limits<double>::infinity();
}

struct Slice {
  std::size_t corners;
  Format format;
};

void PrintTo(const Slice& s, std::ostream* os) {
  const auto& c = cornerPairs().at(s.corners);
  *os << formatName(s.format) << " " << c.text << "/" << c.upperText << " Hz";
}

std::string sliceName(const ::testing::TestParamInfo<Slice>& info) {
  const auto& c = cornerPairs().at(info.param.corners);
  std::string name = std::string(formatName(info.param.format)) + "_" + c.text + "_" + c.upperText + "Hz";
  for (char& ch : name)
    if (ch == '.') ch = 'p';
  return name;
}

// Checks one slice's outcomes: the transform, the corners and the stop band.
void checkOutcomes(const std::vector<SectionCase>& cases, const std::vector<CaseOutcome>& outcomes) {
  ASSERT_EQ(outcomes.size(), cases.size());
  std::map<std::string, double> worst;
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto& cmp = outcomes[i].comparison;
    auto& w = worst[familyOf(c.sim.name)];
    w = std::max(w, cmp.worstPass);
    bool ok = cmp.passes();
    if (!ok) ADD_FAILURE() << c.sim.name << ": " << cmp.describe();
    const bool bandpass = c.sim.request.fclass == 2;
    for (const double corner : {c.sim.fHz, c.sim.upperHz}) {
      const auto got = simulatedDbAt(outcomes[i].trace, corner);
      if (!got && c.sim.format != Format::netlist) {
        ok = false;
        ADD_FAILURE() << c.sim.name << ": no simulated point on the corner " << corner << " Hz";
      }
      if (got && std::abs(*got - c.edgeDb) > kPassTolerance) {
        ok = false;
        ADD_FAILURE() << c.sim.name << ": " << *got << " dB at the corner " << corner
                      << " Hz, the edge value is " << c.edgeDb << " dB";
      }
    }
    const double reached = stopBandAttenuation(c, outcomes[i].trace, bandpass);
    if (reached < 60 - kStopAllowance) {
      ok = false;
      ADD_FAILURE() << c.sim.name << ": the stop band is only " << reached
                    << " dB below the pass band's peak, 60 dB asked";
    }
    if (!ok) ++failed;
  }
  std::printf("%zu band designs, %d failing; worst deviation from the band transform above -40 dB:\n",
              cases.size(), failed);
  printWorstByFamily(worst);
}

void simulateAndCheck(const std::vector<SectionCase>& cases) {
  std::vector<SimCase> sims;
  for (const auto& c : cases) sims.push_back(c.sim);
  schematics_test::ScratchFolder folder;
  checkOutcomes(cases, simulateCases(sims, folder.path()));
}

class BandSectionsTable : public ::testing::TestWithParam<Slice> {};

TEST_P(BandSectionsTable, EveryDesignShowsTheBandTransform) {
  simulateAndCheck(sectionCases(cornerPairs().at(GetParam().corners), GetParam().format));
}

std::vector<Slice> slices() {
  std::vector<Slice> all;
  for (Format format : {Format::kicad, Format::ltspice, Format::netlist})
    for (std::size_t c = 0; c < cornerPairs().size(); ++c) all.push_back({c, format});
  return all;
}

INSTANTIATE_TEST_SUITE_P(AllBandSections, BandSectionsTable, ::testing::ValuesIn(slices()),
                         sliceName);

// A band of 1 % at order 4: sections of Q above 100, every response and
// topology, both classes, in the netlist as written.
TEST(BandSectionsHighQ, NarrowBandHoldsTheTransform) {
  const DesignFrequency narrow{"1k", 1e3, "1.01k", 1.01e3};
  std::vector<SectionCase> cases;
  std::size_t index = 0;
  for (const auto& kind : responseKinds())
    for (int ftopo = 0; ftopo < 2; ++ftopo)
      for (int fclass = 2; fclass <= 3; ++fclass)
        cases.push_back(sectionCase(kind, ftopo, fclass, 4, narrow, index++, Format::kicad));
  simulateAndCheck(cases);
}

// "auto" on a wide band keeps the halves where they meet the band transform:
// the engine picks them, and the written circuit holds the transform within
// 0.1 dB where it is above -40 dB.
TEST(BandFormAuto, WideBandPassKeepsHalvesThatMeetTheTransform) {
  const DesignFrequency wide{"100", 100.0, "100k", 1e5};
  std::vector<SectionCase> cases;
  std::size_t index = 0;
  for (const auto& kind : responseKinds())
    for (int ftopo = 0; ftopo < 2; ++ftopo)
      for (int order : {2, 4, 6}) {
        if (kind.ftype == 3 || kind.ftype == 4) continue;  // their stop bands take the sections
        SectionCase c = sectionCase(kind, ftopo, 2, order, wide, index++, Format::netlist);
        c.sim.request.bandForm = korvelin::BandForm::automatic;
        c.sim.name += " (auto)";
        if (!korvelin::bandStages(c.sim.request).empty()) {
          ADD_FAILURE() << c.sim.name << ": auto chose the sections";
          continue;
        }
        cases.push_back(std::move(c));
      }
  ASSERT_FALSE(cases.empty());
  simulateAndCheck(cases);
}

}  // namespace
