// Designs on standard values (E12, E24, E96), written as KiCad and LTspice
// schematics and simulated in ngspice: the worst deviation from the ideal
// over the pass band that the design's answer reports must be the one the
// simulator shows, within 0.05 dB. The ideal is the simulation suite's own
// (from the prototype's poles), the pass bands those the report names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>

#include "Backend/Backend.h"
#include "case_runner.h"
#include "response/response.h"
#include "scratch_folder.h"

namespace {

using namespace simulation;
namespace fs = std::filesystem;

constexpr double kAgreementDb = 0.05;
constexpr int kSpanPoints = 401;

struct SeriesRow {
  const char* kind;  // the response label of the design table
  const char* topology;
  int fclass;
  int order;
  const char* series;
  Format format;
};

// A spread over types, topologies, classes, orders, series and formats.
const SeriesRow kRows[] = {
    {"but", "sk", 0, 4, "E12", Format::kicad},      {"but", "mfb", 1, 3, "E24", Format::ltspice},
    {"ch1", "sk", 2, 4, "E96", Format::kicad},      {"ch1", "mfb", 0, 7, "E12", Format::ltspice},
    {"bes-phase", "sk", 0, 5, "E96", Format::ltspice}, {"bes-delay", "mfb", 2, 6, "E12", Format::kicad},
    {"leg", "sk", 1, 4, "E24", Format::kicad},      {"leg", "mfb", 0, 6, "E96", Format::ltspice},
    {"ell", "sk", 0, 4, "E24", Format::kicad},      {"ell", "mfb", 1, 5, "E96", Format::ltspice},
    {"ch2", "sk", 2, 4, "E12", Format::ltspice},    {"ch2", "mfb", 0, 3, "E24", Format::kicad},
    {"but", "sk", 3, 4, "E24", Format::kicad},      {"ch1", "mfb", 3, 4, "E96", Format::ltspice},
    {"ell", "sk", 3, 4, "E12", Format::ltspice},    {"bes-mag", "mfb", 1, 2, "E24", Format::kicad},
};

std::string rowPrefix(const SeriesRow& row) {
  return std::string(row.kind) + " " + row.topology + " " + className(row.fclass) + " order " +
         std::to_string(row.order) + " ";
}

// The design table's case for the row (resistor 10k), from the same builder
// the full tables use; band-stop designs between 1 kHz and 10 kHz.
SimCase tableCase(const SeriesRow& row) {
  const auto cases = row.fclass == 3 ? activeBandStopCases(bandStopCorners().at(0), row.format)
                                     : activeCases(designFrequencies().at(1), row.format);
  for (const auto& c : cases)
    if (c.name.starts_with(rowPrefix(row)) && c.name.find(" R 10k ") != std::string::npos) {
      SimCase snapped = c;
      snapped.request.series = row.series;
      snapped.name += std::string(" ") + row.series;
      return snapped;
    }
  throw std::runtime_error("no table case for " + rowPrefix(row));
}

// One simulated case per pass band, its points spread evenly across it.
struct BandCase {
  std::size_t row;
  korvelin::Band band;
};

double reportedWorst(const std::string& summary) {
  static const std::regex worst(R"(worst deviation ([0-9.]+) dB over the pass band)");
  std::smatch m;
  if (!std::regex_search(summary, m, worst)) return NAN;
  return std::stod(m[1]);
}

TEST(SeriesSimulation, ReportedDeviationIsTheSimulatedOne) {
  std::vector<SimCase> cases;
  std::vector<BandCase> bands;
  std::vector<SimCase> designs;
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    designs.push_back(tableCase(kRows[i]));
    const SimCase& d = designs.back();
    for (const auto& band : korvelin::passBands(className(d.request.fclass), d.fHz, d.fHz, d.upperHz)) {
      SimCase c = designs.back();
      c.span = LinearSweep{band.fromHz, band.toHz, kSpanPoints};
      cases.push_back(c);
      bands.push_back({i, band});
    }
  }
  // Each design is written once per band; every writing reports the same figure.
  std::map<std::string, std::string> summaries;
  const CaseWriter writer = [&](const SimCase& c, const fs::path& folder, const std::string& name) {
    korvelin::DesignRequest r = c.request;
    r.tname = name;
    r.tpath = folder.string();
    r.kicad = c.format == Format::kicad;
    r.spice = !r.kicad;
    const auto outcome = korvelin::designWith(r, true, korvelin::response::deviation);
    summaries[c.name] = outcome.summary;
    return folder / (name + (r.kicad ? ".sch" : ".asc"));
  };
  schematics_test::ScratchFolder folder;
  const auto outcomes = simulateCases(cases, folder.path(), writer);
  ASSERT_EQ(outcomes.size(), cases.size());

  std::vector<double> simulated(std::size(kRows), 0.0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& trace = outcomes[i].trace;
    const auto& band = bands[i].band;
    for (std::size_t p = 0; p < trace.hz.size(); ++p) {
      const double hz = trace.hz[p];
      if (hz < band.fromHz * (1 - 1e-9) || hz > band.toHz * (1 + 1e-9)) continue;
      const double deviation = std::abs(toDb(trace.gain[p]) - toDb(std::abs(cases[i].ideal(hz))));
      simulated[bands[i].row] = std::max(simulated[bands[i].row], deviation);
    }
  }
  double largest = 0;
  for (std::size_t k = 0; k < std::size(kRows); ++k) {
    const double reported = reportedWorst(summaries[designs[k].name]);
    EXPECT_NEAR(reported, simulated[k], kAgreementDb)
        << designs[k].name << ": reported " << reported << " dB, simulated " << simulated[k] << " dB";
    largest = std::max(largest, simulated[k]);
    std::printf("  %-44s reported %.3f dB, simulated %.3f dB\n", designs[k].name.c_str(), reported,
                simulated[k]);
  }
  std::printf("%zu snapped designs; largest simulated pass-band deviation %.3f dB\n",
              std::size(kRows), largest);
}

}  // namespace
