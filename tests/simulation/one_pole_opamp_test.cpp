// The op-amp model of the written files, proven in the simulator: a
// second-order Sallen-Key lowpass at 20 kHz, written by the engine for an
// ideal op-amp and for one-pole op-amps, is simulated in ngspice from every
// file that simulates (the netlist as it is, both KiCad formats with the
// model file their op-amps name, the LTspice sheet with the model it
// defines) and compared with the stage computed by hand, with the same parts
// and an op-amp of gain A(s) = A0 / (1 + s A0 / (2 pi GBW)), or an infinite
// gain for the ideal op-amp.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "ngspice_run.h"
#include "scratch_folder.h"
#include "spice_circuit.h"

namespace {

using namespace simulation;
namespace fs = std::filesystem;
using Complex = std::complex<double>;

constexpr double kToleranceDb = 0.01;
constexpr double kCutoffHz = 20e3;

struct OpAmpCase {
  const char* name;
  const char* gbw;  // as typed; "" for the ideal op-amp
  const char* aol;
  double gbwHz;     // 0: the ideal op-amp
  double aolDb;
};

void PrintTo(const OpAmpCase& c, std::ostream* os) {
  *os << c.name << " (gain-bandwidth \"" << c.gbw << "\", open-loop gain \"" << c.aol << "\")";
}

// The gain of the op-amp at `hz`; none for the ideal op-amp.
std::optional<Complex> opAmpGain(const OpAmpCase& c, double hz) {
  if (c.gbwHz == 0) return std::nullopt;
  const double a0 = std::pow(10.0, c.aolDb / 20);
  const Complex s(0, 2 * std::numbers::pi * hz);
  return a0 / (1.0 + s * a0 / (2 * std::numbers::pi * c.gbwHz));
}

// The unity-gain Sallen-Key lowpass: R1 from the input to node a, R2 from a
// to node b, C1 from b to ground, C2 from a to the output; the op-amp's
// non-inverting input on b, its output on its inverting input.
struct SallenKey {
  double r1 = 0, r2 = 0, c1 = 0, c2 = 0;
};

// By the node equations, with the op-amp's gain `a` (none: infinite):
//   b:          (Va - Vb) / R2 = Vb s C1, so Va = Vb (1 + s R2 C1)
//   a:          (Vin - Va) / R1 + (Vb - Va) / R2 + (Vout - Va) s C2 = 0
//   the op-amp: Vout = A (Vb - Vout), so Vout = k Vb with k = A / (1 + A)
// which give Vin / R1 = Vb ((1 + s R2 C1)(1/R1 + 1/R2 + s C2) - 1/R2 - k s C2).
Complex sallenKeyGain(const SallenKey& p, const std::optional<Complex>& a, double hz) {
  const Complex s(0, 2 * std::numbers::pi * hz);
  const Complex k = a ? *a / (1.0 + *a) : Complex(1);
  const Complex vb = 1.0 / (p.r1 * ((1.0 + s * p.r2 * p.c1) * (1 / p.r1 + 1 / p.r2 + s * p.c2) -
                                    1 / p.r2 - k * s * p.c2));
  return k * vb;
}

double db(double gain) { return 20 * std::log10(gain); }

// The parts of the stage as the netlist writes them; every part must sit
// where the hand computation has it.
SallenKey partsOf(const std::string& deck) {
  std::map<std::string, std::vector<std::string>> lines;
  std::istringstream in(deck);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    for (std::string w; words >> w;) lines[name].push_back(w);
  }
  const auto value = [&](const std::string& name, const std::vector<std::string>& nodes) {
    const auto& words = lines[name];
    if (words.size() != nodes.size() + 1 || !std::equal(nodes.begin(), nodes.end(), words.begin()))
      throw std::runtime_error(name + " is not where the stage has it:\n" + deck);
    const auto v = korvelin::cEEn(words.back());
    if (!v) throw std::runtime_error(name + " has no value:\n" + deck);
    return *v;
  };
  if (lines["XU1"].size() < 3 || lines["XU1"][0] != "S0_B" || lines["XU1"][1] != "OutStage0" ||
      lines["XU1"][2] != "OutStage0")
    throw std::runtime_error("U1 is no follower of node b:\n" + deck);
  return {value("R1", {"SignalIn", "S0_A"}), value("R2", {"S0_A", "S0_B"}),
          value("C1", {"S0_B", "0"}), value("C2", {"S0_A", "OutStage0"})};
}

// The largest distance in dB of a trace from the stage computed by hand.
struct Distance {
  double worstDb = 0, hz = 0;
  std::size_t points = 0;
};

Distance distance(const Trace& t, const SallenKey& p, const OpAmpCase& c) {
  Distance d;
  for (std::size_t i = 0; i < t.hz.size(); ++i) {
    const double off =
        std::abs(db(t.gain[i]) - db(std::abs(sallenKeyGain(p, opAmpGain(c, t.hz[i]), t.hz[i]))));
    if (off > d.worstDb) d = {off, t.hz[i], 0};
  }
  d.points = t.hz.size();
  return d;
}

// A deck of the circuit a schematic reads back as, with the models it needs.
Deck deckOf(const SpiceCircuit& circuit, bool ltspice) {
  Deck deck;
  deck.includes = circuit.libraries;
  deck.models = circuit.models;
  // LTspice's universal op-amp brings its own model; the ideal one stands in.
  if (ltspice && circuit.models.empty()) deck.models = ltspiceOpAmpModel();
  deck.circuits = {circuit};
  deck.sweep = {kCutoffHz / 100, kCutoffHz * 100, 40};
  return deck;
}

class OnePoleModel : public ::testing::TestWithParam<OpAmpCase> {};

TEST_P(OnePoleModel, EveryFileSimulatesTheStageWithItsOpAmp) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  // Every file that simulates, of the Sallen-Key lowpass of order 2.
  const korvelin::DesignRequest request{.order = "2", .fc = "20k", .kicad = true, .spice = true,
                                        .netlist = true, .kicadSch = true, .tpath = folder.str(),
                                        .gbw = c.gbw, .aol = c.aol};
  ASSERT_EQ(korvelin::netlists(request), (korvelin::StatusPair{0, "Success"}));
  const SallenKey parts = partsOf(schematics_test::readFile(folder.path() / "MyFilter.cir"));

  // The op-amp of the case must show: a file that kept the ideal model
  // would lie more than the tolerance away from a real op-amp's stage.
  if (c.gbwHz > 0) {
    const OpAmpCase ideal{"ideal", "", "", 0, 0};
    double apart = 0;
    for (double hz = kCutoffHz / 100; hz <= kCutoffHz * 100; hz *= 1.1)
      apart = std::max(apart, std::abs(db(std::abs(sallenKeyGain(parts, opAmpGain(c, hz), hz))) -
                                       db(std::abs(sallenKeyGain(parts, opAmpGain(ideal, hz), hz)))));
    ASSERT_GT(apart, 10 * kToleranceDb);
  }

  std::map<std::string, Trace> traces;
  traces["MyFilter.cir"] = runWrittenDeck(folder.path() / "MyFilter.cir");
  const std::vector<std::string> schematics{"MyFilter.sch", "MyFilter.kicad_sch", "MyFilter.asc"};
  std::vector<Deck> decks;
  for (const auto& file : schematics) {
    const bool ltspice = file.ends_with(".asc");
    const auto circuit = ltspice ? ltspiceCircuit(folder.path() / file, "", "OutStage0")
                                 : kicadCircuit(folder.path() / file, "", "OutStage0");
    decks.push_back(deckOf(circuit, ltspice));
  }
  const auto runs = runDecks(decks, folder.path() / "decks");
  for (std::size_t i = 0; i < schematics.size(); ++i) traces[schematics[i]] = runs[i].front();

  for (const auto& [file, trace] : traces) {
    const Distance d = distance(trace, parts, c);
    EXPECT_GT(d.points, 100u) << file;
    EXPECT_LE(d.worstDb, kToleranceDb) << file << ": " << d.worstDb << " dB off at " << d.hz << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(
    OpAmps, OnePoleModel,
    ::testing::Values(OpAmpCase{"ideal", "", "", 0, 0},
                      OpAmpCase{"gbw_1Meg", "1Meg", "", 1e6, 100},
                      OpAmpCase{"gbw_200k_aol_60", "200k", "60", 200e3, 60},
                      OpAmpCase{"gbw_1e7_aol_120", "1e7", "120", 1e7, 120}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
