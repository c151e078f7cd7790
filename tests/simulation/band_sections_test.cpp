// Band designs realised as chains of band sections (multiple-feedback
// band-pass, loop band-pass and notch stages in any mix), from hand-made
// value tables: the netlist as written, run by ngspice as it is, and the
// KiCad and LTspice drawings read back and simulated, follow the product of
// the sections' transfer functions (worked out from the table's values, see
// band_section_tables.h) within 0.05 dB wherever that product is within 160 dB of
// its peak, over the deck's sweep from a hundredth of the lowest to a
// hundred times the highest centre frequency.
#include "band_section_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <sstream>

#include "createSchematics/createSchematics.h"
#include "ngspice_run.h"
#include "scratch_folder.h"
#include "spice_circuit.h"

namespace {

using korvelin::BandStage;
using korvelin::testing::SectionSpec;
using namespace simulation;

constexpr double kToleranceDb = 0.05;
constexpr double kRangeDb = 160;  // compared down to this far below the peak

struct ChainCase {
  std::string fclass;
  std::vector<SectionSpec> sections;
};

std::string chainName(const ChainCase& c) {
  std::string kinds;
  double highestQ = 0;
  for (const auto& s : c.sections) {
    kinds += korvelin::testing::kindName(s.kind) + "_";
    highestQ = std::max(highestQ, s.q);
  }
  std::ostringstream name;
  name << c.fclass << "_" << kinds << "from" << std::lround(c.sections.front().f0) << "Hz_Q"
       << std::lround(highestQ);
  return name.str();
}

void PrintTo(const ChainCase& c, std::ostream* os) { *os << chainName(c); }

SectionSpec mfb(double f0, double q, double gain = 1) {
  return {BandStage::mfbBandpass, f0, q, gain};
}
SectionSpec loop(double f0, double q, double gain = 1.5) {
  return {BandStage::loopBandpass, f0, q, gain};
}
SectionSpec notch(double f0, double q, double fz, double gain = 0.8) {
  return {BandStage::notch, f0, q, gain, fz};
}
SectionSpec sk(double f0, double q, double gain = 1) {
  return {BandStage::skBandpass, f0, q, gain};
}

// Mixed chains of odd and even length, one section alone, centre
// frequencies from 50 Hz to 100 kHz, and sections of Q 150.
const ChainCase kChains[] = {
    {"bp", {mfb(1000, 5), loop(1200, 5), notch(1100, 2, 2000)}},
    {"bp", {loop(10e3, 150), mfb(10.02e3, 150), notch(9.98e3, 150, 10.5e3)}},
    {"bs",
     {notch(80e3, 3, 40e3), mfb(90e3, 10), loop(100e3, 20), mfb(110e3, 10),
      notch(120e3, 3, 240e3)}},
    {"bp", {mfb(50, 2), loop(45, 4), mfb(55, 4), loop(60, 2)}},
    {"bs", {notch(1000, 0.7, 3000)}},
    {"bp", {mfb(2000, 150, 2), loop(2000, 150, 0.5)}},
    // Sallen-Key band-pass sections across their range of Q, beside the
    // other kinds and alone.
    {"bp", {sk(1000, 2), mfb(1100, 4), sk(1200, 0.6, 0.5), loop(1300, 3)}},
    {"bs", {sk(5e3, 3, 2), notch(5e3, 2, 5.5e3)}},
    {"bp", {sk(100, 1)}},
};

std::vector<double> numbers(const korvelin::TextTable::value_type& row) {
  std::vector<double> values;
  for (std::size_t i = 1; i < row.size(); ++i) values.push_back(std::get<double>(*row[i]));
  return values;
}

// |H| of the whole chain in dB.
double chainDb(const ChainCase& c, const korvelin::TextTable& table, double hz) {
  const std::complex<double> s(0, 2 * std::numbers::pi * hz);
  std::complex<double> h = 1;
  for (std::size_t k = 0; k < c.sections.size(); ++k)
    h *= korvelin::testing::sectionResponse(c.sections[k].kind, numbers(table[k]), s);
  return 20 * std::log10(std::abs(h));
}

struct Agreement {
  int compared = 0;
  double worstDb = 0, worstHz = 0;
};

Agreement compare(const ChainCase& c, const korvelin::TextTable& table, const Trace& trace) {
  std::vector<double> ideal;
  for (const double hz : trace.hz) ideal.push_back(chainDb(c, table, hz));
  const double peak = *std::max_element(ideal.begin(), ideal.end());
  Agreement a;
  for (std::size_t i = 0; i < trace.hz.size(); ++i) {
    if (ideal[i] < peak - kRangeDb) continue;
    ++a.compared;
    const double off = std::abs(20 * std::log10(trace.gain[i]) - ideal[i]);
    if (off > a.worstDb) a.worstDb = off, a.worstHz = trace.hz[i];
  }
  return a;
}

class SectionChains : public ::testing::TestWithParam<ChainCase> {
 protected:
  void SetUp() override {
    const ChainCase& c = GetParam();
    table_ = korvelin::testing::sectionTable(c.sections);
    korvelin::DesignNotes notes;
    std::vector<double> qs, zeroHz;
    for (const auto& s : c.sections) {
      notes.bandStages.push_back(s.kind);
      qs.push_back(s.q);
      zeroHz.push_back(s.fz);
      low_ = std::min(low_, s.f0);
      high_ = std::max(high_, s.f0);
    }
    const int order = static_cast<int>(c.sections.size());
    for (const char* app : {"netlist", "eeschema", "spice"}) {
      const std::string answer =
          korvelin::drawScemeAP("mfb", table_, order, c.fclass, "F", folder_.str(), app, 1000, low_,
                                high_, qs, "ell", zeroHz, notes);
      ASSERT_EQ(answer, "") << app;
    }
    output_ = "OutStage" + std::to_string(order - 1);
  }

  void expectAgreement(const Trace& trace, const char* what) const {
    const Agreement a = compare(GetParam(), table_, trace);
    // 100 points a decade over four decades beyond the centre frequencies.
    EXPECT_GT(a.compared, 100) << what;
    std::printf("%s: %d points compared, worst %.2g dB off at %g Hz\n", what, a.compared, a.worstDb,
                a.worstHz);
    EXPECT_LE(a.worstDb, kToleranceDb)
        << what << ": " << a.worstDb << " dB off at " << a.worstHz << " Hz";
  }

  schematics_test::ScratchFolder folder_;
  korvelin::TextTable table_;
  double low_ = 1e300, high_ = 0;
  std::string output_;
};

TEST_P(SectionChains, WrittenNetlistFollowsTheSectionsProduct) {
  const Trace trace = runWrittenDeck(folder_.path() / "F.cir");
  EXPECT_NEAR(trace.hz.front(), low_ / 100, low_ * 1e-8);
  expectAgreement(trace, "F.cir");
}

TEST_P(SectionChains, KicadAndLtspiceDrawingsFollowTheSectionsProduct) {
  Deck deck;
  deck.includes.push_back((folder_.path() / "idealOpAmp.lib").string());
  deck.models = ltspiceOpAmpModel();
  deck.circuits = {kicadCircuit(folder_.path() / "F.sch", "k", output_),
                   ltspiceCircuit(folder_.path() / "F.asc", "l", output_)};
  deck.sweep = {low_ / 100, high_ * 100, 100};
  schematics_test::ScratchFolder run;
  const auto traces = runDeck(deck, run.path());
  ASSERT_EQ(traces.size(), 2u);
  expectAgreement(traces[0], "F.sch");
  expectAgreement(traces[1], "F.asc");
}

INSTANTIATE_TEST_SUITE_P(Chains, SectionChains, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                           return chainName(info.param);
                         });

}  // namespace
