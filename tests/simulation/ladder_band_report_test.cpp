// Band-pass and band-stop ladders through the same simulation, reported and
// not held to a tolerance: the band-pass ladder joins a lowpass and a
// highpass ladder with no termination between them, and the band-stop ladder
// pairs their elements arm by arm (the engine warns about both). Gains are
// relative to the divider of the terminations (the flat gain).
//  band-pass: worst |simulated - ideal cascade| where the cascade is less than
//    3 dB down, the simulated peak, and the -3 dB edges, simulated and ideal.
//  band-stop: worst |simulated - ideal sum| in each pass band (less than 3 dB
//    down, outside the corners); worst deviation from the transformed
//    prototype (which the arms realise exactly) wherever it is above -40 dB;
//    the notch between the corners (where it lies, and the lowest point of
//    the ideal sum there); the -3 dB edges, simulated and of the transformed
//    prototype.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "scratch_folder.h"
#include "case_runner.h"
#include "ladder_ideal.h"
#include "ladder_table.h"

namespace {

using namespace simulation;

constexpr double kEdge = -3.0;  // dB below the flat gain
constexpr double kNumericalZero = -200.0;  // a deeper notch shows as this
constexpr int kBandPass = 2, kBandStop = 3;

using Curve = std::function<double(double hz)>;  // dB relative to the flat gain

struct Row {
  SimCase c;
  double flat = 1;    // the terminations' divider
  Curve ideal;        // the case's ideal (cascade or sum)
  Curve transformed;  // band-stop: the transform of the prototype
};

std::vector<Row> rows(int fclass, Format format) {
  std::vector<Row> out;
  for (const auto& kind : ladderKinds())
    for (int order = 2; order <= kMaxLadderOrder; order += 2) {
      Row row;
      row.c = ladderCase(kind, fclass, order, designFrequencies()[1], ladderImpedances()[0], format);
      row.flat = ladderFlatGain(kind, order);
      const auto poles = *kind.poles(order);
      const double f1 = row.c.fHz, f2 = row.c.upperHz, flat = row.flat;
      row.ideal = [ideal = row.c.ideal, flat](double hz) { return toDb(std::abs(ideal(hz)) / flat); };
      if (fclass == kBandStop)
        row.transformed = [poles, f1, f2](double hz) {
          return toDb(std::abs(bandStopLadderAt(poles, hz, f1, f2)));
        };
      out.push_back(std::move(row));
    }
  return out;
}

std::vector<CaseOutcome> simulate(const std::vector<Row>& table) {
  std::vector<SimCase> cases;
  for (const auto& row : table) cases.push_back(row.c);
  schematics_test::ScratchFolder folder;
  return simulateCases(cases, folder.path());
}

// Frequencies where the curve crosses `level`, interpolated in log f.
std::vector<double> crossings(const std::vector<double>& hz, const Curve& curve, double level) {
  std::vector<double> at;
  for (std::size_t i = 1; i < hz.size(); ++i) {
    const double a = curve(hz[i - 1]) - level, b = curve(hz[i]) - level;
    if ((a < 0) == (b < 0)) continue;
    at.push_back(hz[i - 1] * std::pow(hz[i] / hz[i - 1], a / (a - b)));
  }
  return at;
}

std::string edges(const std::vector<double>& hz, const Curve& curve) {
  const auto at = crossings(hz, curve, kEdge);
  if (at.empty()) return "none";
  char text[40];
  std::snprintf(text, sizeof text, "%.0f/%.0f", at.front(), at.back());
  return text;
}

// The simulated trace as dB relative to the flat gain, by frequency.
Curve simulated(const Trace& t, double flat) {
  return [&t, flat](double hz) {
    for (std::size_t i = 0; i < t.hz.size(); ++i)
      if (std::abs(t.hz[i] - hz) <= 1e-9 * hz) return toDb(t.gain[i] / flat);
    throw std::out_of_range("no simulated point at " + std::to_string(hz));
  };
}

// Worst |a - b| over the swept points in [from, to] where `where` holds.
double worst(const Trace& t, const Curve& a, const Curve& b, double from, double to,
             const std::function<bool(double)>& where) {
  double w = 0;
  for (double hz : t.hz)
    if (hz >= from * (1 - 1e-9) && hz <= to * (1 + 1e-9) && where(hz))
      w = std::max(w, std::abs(a(hz) - b(hz)));
  return w;
}

void reportBandPass(const Row& row, const Trace& t) {
  const auto& c = row.c;
  const auto sim = simulated(t, row.flat);
  const auto inPass = [&](double hz) { return row.ideal(hz) > kEdge; };
  double peak = -1e9;
  for (double hz : t.hz) peak = std::max(peak, sim(hz));
  std::printf("%-52s %9.3f %9.3f %12s %12s\n", c.name.c_str(),
              worst(t, sim, row.ideal, c.compareFrom, c.compareTo, inPass), peak,
              edges(t.hz, sim).c_str(), edges(t.hz, row.ideal).c_str());
}

void reportBandStop(const Row& row, const Trace& t) {
  const auto& c = row.c;
  const auto sim = simulated(t, row.flat);
  const auto inPass = [&](double hz) { return row.ideal(hz) > kEdge; };
  const auto aboveFloor = [&](double hz) { return row.transformed(hz) > kPassFloor; };
  double notch = 1e9, notchHz = 0, idealNotch = 1e9;
  for (double hz : t.hz)
    if (hz > c.fHz && hz < c.upperHz) {
      if (sim(hz) < notch) notch = sim(hz), notchHz = hz;
      idealNotch = std::min(idealNotch, row.ideal(hz));
    }
  notch = std::max(notch, kNumericalZero);
  std::printf("%-52s %7.3f %7.3f %9.4f %7.1f %6.0f %8.1f %11s %11s\n", c.name.c_str(),
              worst(t, sim, row.ideal, c.compareFrom, c.fHz, inPass),
              worst(t, sim, row.ideal, c.upperHz, c.compareTo, inPass),
              worst(t, sim, row.transformed, c.compareFrom, c.compareTo, aboveFloor), notch,
              notchHz, idealNotch, edges(t.hz, sim).c_str(), edges(t.hz, row.transformed).c_str());
}

TEST(LadderBandReport, BandPassAgainstTheIdealCascade) {
  for (Format format : {Format::kicad, Format::ltspice}) {
    const auto table = rows(kBandPass, format);
    const auto outcomes = simulate(table);
    std::printf("%-52s %9s %9s %12s %12s\n", "band-pass ladder", "pass dB", "peak dB",
                "-3 dB edges", "ideal edges");
    for (std::size_t i = 0; i < table.size(); ++i) {
      EXPECT_FALSE(outcomes[i].trace.hz.empty()) << table[i].c.name;  // it was simulated
      reportBandPass(table[i], outcomes[i].trace);
    }
  }
}

TEST(LadderBandReport, BandStopAgainstTheIdealSumAndTheTransform) {
  for (Format format : {Format::kicad, Format::ltspice}) {
    const auto table = rows(kBandStop, format);
    const auto outcomes = simulate(table);
    std::printf("%-52s %7s %7s %9s %7s %6s %8s %11s %11s\n", "band-stop ladder", "low dB",
                "high dB", "transf dB", "notch", "at Hz", "sum ntch", "-3 dB edges", "transf edge");
    for (std::size_t i = 0; i < table.size(); ++i) {
      EXPECT_FALSE(outcomes[i].trace.hz.empty()) << table[i].c.name;
      reportBandStop(table[i], outcomes[i].trace);
    }
  }
  std::printf("ngspice time so far %.1f s\n", ngspiceTime().count());
}

}  // namespace
