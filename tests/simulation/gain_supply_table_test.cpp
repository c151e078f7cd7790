// Designs with a pass-band gain and on either supply, written by the engine
// as SPICE netlists and simulated in ngspice as written: every response type
// in both active topologies, every class, orders 2 to 6, gains of 0, 6 and
// 20 dB, on the dual supply and on a single 5 V supply.
//   AC: within 0.1 dB of the prototype's response plus the gain, wherever
//   that response lies above -40 dB (below its own pass band).
//   Operating point (single supply, input at rest): every op-amp output
//   within 1 mV of mid-supply.
// Band designs of even order are the lowpass and highpass halves, of odd
// order the band sections; the ideal of each is computed on its own, from
// the prototype's poles (ideal_response.h), not from the engine's values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "case_runner.h"
#include "design_table.h"
#include "ngspice_run.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace simulation;

struct Slice {
  int gainDb = 0;
  bool single = false;
};

void PrintTo(const Slice& s, std::ostream* os) {
  *os << s.gainDb << " dB, " << (s.single ? "single 5 V" : "dual") << " supply";
}

std::string sliceName(const ::testing::TestParamInfo<Slice>& info) {
  return "Gain" + std::to_string(info.param.gainDb) + "dB_" + (info.param.single ? "Single5V" : "Dual");
}

constexpr double kVolts = 5.0;
constexpr double kRestTolerance = 1e-3;  // V

// Every type (each Bessel normalisation), both active topologies, every
// class, orders 2 to 6 at 1 kHz (band designs 1 kHz to 4 kHz), 10 kOhm.
std::vector<SimCase> cases(const Slice& slice) {
  const auto& frequency = designFrequencies().at(1);
  const ResistorValue resistor{"10k", 10e3};
  std::vector<SimCase> all;
  for (const auto& kind : responseKinds())
    for (int ftopo = 0; ftopo < 2; ++ftopo)
      for (int fclass = 0; fclass < 4; ++fclass)
        for (int order = 2; order <= 6; ++order) {
          SimCase c = activeCase(kind, ftopo, fclass, order, frequency, resistor, Format::netlist);
          const bool band = fclass >= 2;
          if (band && order % 2 != 0) {
            // Odd band orders are realised as band sections: their ideal is
            // the band transform of the prototype.
            c.request.bandForm = korvelin::BandForm::sections;
            const IdealResponse ideal{*kind.poles(order),
                                      fclass == 2 ? Shape::bandpassTransform : Shape::bandstopTransform,
                                      c.fHz, c.upperHz};
            c.ideal = [ideal](double hz) { return ideal.at(hz); };
            c.name += " sections";
          }
          const double gain = std::pow(10.0, slice.gainDb / 20.0);
          const auto unity = c.ideal;
          c.ideal = [unity, gain](double hz) { return gain * unity(hz); };
          c.request.gain = std::to_string(slice.gainDb);
          c.request.supply = slice.single ? korvelin::SupplyKind::single : korvelin::SupplyKind::dual;
          c.request.vsupply = "5";
          c.name += " gain " + std::to_string(slice.gainDb) + " dB " +
                    (slice.single ? "single 5 V" : "dual");
          all.push_back(std::move(c));
        }
  return all;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The op-amp outputs of a written netlist: the third node of every
// subcircuit instance (in+, in-, out, V+, V-).
std::vector<std::string> opAmpOutputs(const std::string& deck) {
  std::vector<std::string> outputs;
  std::istringstream lines(deck);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || (line[0] != 'X' && line[0] != 'x')) continue;
    std::istringstream words(line);
    std::string name, plus, minus, out;
    words >> name >> plus >> minus >> out;
    outputs.push_back(out);
  }
  return outputs;
}

// The deck as written, its control block run with the operating point
// first: "op" and a print of every op-amp output, then the deck's own sweep
// and print.
std::string withOperatingPoint(const std::string& deck, const std::vector<std::string>& outputs) {
  const auto start = deck.find(".control");
  const auto run = deck.find("run\n", start);
  if (start == std::string::npos || run == std::string::npos)
    throw std::runtime_error("a netlist without its control block");
  std::string op = "op\n";
  for (const auto& out : outputs) op += "print v(" + out + ")\n";
  return deck.substr(0, run) + op + deck.substr(run);
}

// "v(outstage1) = 2.500000e+00" lines of the simulator's log.
std::map<std::string, double> restVoltages(const std::string& log) {
  static const std::regex line(R"(^v\(([^)]+)\) = ([-+0-9.eE]+))");
  std::map<std::string, double> volts;
  std::istringstream lines(log);
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    if (std::regex_search(text, m, line)) volts[m[1]] = std::stod(m[2]);
  }
  return volts;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class GainSupplyTable : public ::testing::TestWithParam<Slice> {};

TEST_P(GainSupplyTable, EveryDesignSimulatesToItsGainAndRestsAtMidSupply) {
  const Slice slice = GetParam();
  const auto all = cases(slice);
  schematics_test::ScratchFolder folder;
  std::vector<fs::path> decks;
  std::vector<std::vector<std::string>> outputs;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const fs::path written = writeWithEngine(all[i], folder.path(), "c" + std::to_string(i));
    std::string deck = readText(written);
    outputs.push_back(opAmpOutputs(deck));
    ASSERT_FALSE(outputs.back().empty()) << all[i].name << ": no op-amp in the netlist";
    if (slice.single) {
      deck = withOperatingPoint(deck, outputs.back());
      std::ofstream(written) << deck;
    }
    decks.push_back(written);
  }
  const auto traces = runWrittenDecks(decks);
  ASSERT_EQ(traces.size(), all.size());

  int failed = 0;
  double worstDb = 0, worstRest = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Comparison cmp = compareTrace(traces[i], all[i]);
    worstDb = std::max(worstDb, cmp.worstPass);
    if (!cmp.passes()) {
      ++failed;
      ADD_FAILURE() << all[i].name << ": " << cmp.describe();
    }
    if (!slice.single) continue;
    const auto log = readText(decks[i].parent_path() / (decks[i].stem().string() + ".log"));
    const auto rest = restVoltages(log);
    for (const auto& out : outputs[i]) {
      const auto it = rest.find(lower(out));
      if (it == rest.end()) {
        ADD_FAILURE() << all[i].name << ": no operating point printed for " << out;
        continue;
      }
      const double off = std::abs(it->second - kVolts / 2);
      worstRest = std::max(worstRest, off);
      EXPECT_LE(off, kRestTolerance)
          << all[i].name << ": op-amp output " << out << " rests at " << it->second << " V";
    }
  }
  std::printf("%zu designs, %d outside 0.1 dB; worst deviation %.4f dB above -40 dB; worst "
              "op-amp output %.3g V from mid-supply; ngspice time %.1f s\n",
              all.size(), failed, worstDb, worstRest, ngspiceTime().count());
}

INSTANTIATE_TEST_SUITE_P(GainsAndSupplies, GainSupplyTable,
                         ::testing::Values(Slice{0, false}, Slice{6, false}, Slice{20, false},
                                           Slice{0, true}, Slice{6, true}, Slice{20, true}),
                         sliceName);

}  // namespace
