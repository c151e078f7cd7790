#include "case_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "Backend/Backend.h"
#include "spice_circuit.h"

namespace simulation {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCircuitsPerDeck = 100;

// The engine dumps a ladder's poles on standard output; while it writes, that
// goes nowhere, so the tables the tests print stay readable.
class QuietConsole {
 public:
  QuietConsole() : console_(std::cout.rdbuf(dump_.rdbuf())) {}
  ~QuietConsole() { std::cout.rdbuf(console_); }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  std::ostringstream dump_;
  std::streambuf* console_;
};

SpiceCircuit readBack(const SimCase& c, const fs::path& file, const std::string& prefix) {
  return c.format == Format::kicad ? kicadCircuit(file, prefix, c.outputNet)
                                   : ltspiceCircuit(file, prefix, c.outputNet);
}

Deck emptyDeck(const fs::path& folder) {
  Deck deck;
  if (fs::exists(folder / "idealOpAmp.lib")) deck.includes.push_back((folder / "idealOpAmp.lib").string());
  deck.models = ltspiceOpAmpModel();
  deck.sweep.from = std::numeric_limits<double>::infinity();
  deck.sweep.to = 0;
  return deck;
}

// Consecutive cases share a deck; its sweep covers all their ranges.
std::vector<Deck> buildDecks(const std::vector<SimCase>& cases, const fs::path& folder,
                             const CaseWriter& writer) {
  std::vector<fs::path> files;
  for (std::size_t i = 0; i < cases.size(); ++i)
    files.push_back(writer(cases[i], folder, "c" + std::to_string(i)));
  std::vector<Deck> decks;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (i % kCircuitsPerDeck == 0) decks.push_back(emptyDeck(folder));
    auto& deck = decks.back();
    deck.circuits.push_back(readBack(cases[i], files[i], "d" + std::to_string(i) + "_"));
    deck.spans.push_back(cases[i].span);
    deck.sweep.from = std::min(deck.sweep.from, cases[i].compareFrom);
    deck.sweep.to = std::max(deck.sweep.to, cases[i].compareTo);
  }
  return decks;
}

}  // namespace

double toDb(double gain) { return 20.0 * std::log10(std::max(gain, 1e-300)); }

std::string familyOf(const std::string& caseName) {
  return caseName.substr(0, caseName.find(' ', caseName.find(' ') + 1));
}

void printWorstByFamily(const std::map<std::string, double>& worst) {
  for (const auto& [name, dB] : worst) std::printf("  %-16s %.4f dB\n", name.c_str(), dB);
}

std::string Comparison::describe() const {
  std::ostringstream out;
  out << "worst deviation " << worstPass << " dB above -40 dB, " << worstSkirt
      << " dB from -40 to -60 dB; worst point " << hz << " Hz: simulated " << simulatedDb
      << " dB, ideal " << idealDb << " dB (" << points << " points)";
  return out.str();
}

Comparison compareTrace(const Trace& trace, const SimCase& c) {
  Comparison cmp;
  for (std::size_t i = 0; i < trace.hz.size(); ++i) {
    const double hz = trace.hz[i];
    if (hz < c.compareFrom * (1 - 1e-9) || hz > c.compareTo * (1 + 1e-9)) continue;
    const double ideal = toDb(std::abs(c.ideal(hz)));
    if (ideal <= kSkirtFloor) continue;
    const double simulated = toDb(trace.gain[i]);
    const double deviation = std::abs(simulated - ideal);
    const bool pass = ideal > kPassFloor;
    double& worst = pass ? cmp.worstPass : cmp.worstSkirt;
    worst = std::max(worst, deviation);
    const double excess = deviation - (pass ? kPassTolerance : kSkirtTolerance);
    ++cmp.points;
    if (excess > cmp.excess) {
      cmp.excess = excess;
      cmp.hz = hz;
      cmp.idealDb = ideal;
      cmp.simulatedDb = simulated;
    }
  }
  return cmp;
}

fs::path writeWithEngine(const SimCase& c, const fs::path& folder, const std::string& fileName) {
  korvelin::DesignRequest r = c.request;
  r.tname = fileName;
  r.tpath = folder.string();
  r.kicad = c.format == Format::kicad;
  r.spice = c.format == Format::ltspice;
  r.netlist = c.format == Format::netlist;
  r.ptxt = false;
  const QuietConsole quiet;
  const auto answer = korvelin::netlists(r);
  const fs::path file = folder / (fileName + (r.kicad ? ".sch" : r.spice ? ".asc" : ".cir"));
  if (!fs::exists(file))
    throw std::runtime_error(c.name + ": nothing written (" + answer.message + ")");
  return file;
}

namespace {

// Netlist cases: every deck runs as the engine wrote it, sweep and all.
std::vector<Trace> runNetlists(const std::vector<SimCase>& cases, const fs::path& folder,
                               const CaseWriter& writer) {
  std::vector<fs::path> files;
  for (std::size_t i = 0; i < cases.size(); ++i)
    files.push_back(writer(cases[i], folder, "c" + std::to_string(i)));
  return runWrittenDecks(files);
}

std::vector<Trace> runSchematics(const std::vector<SimCase>& cases, const fs::path& folder,
                                 const CaseWriter& writer) {
  std::vector<Trace> traces;
  for (auto& deckTraces : runDecks(buildDecks(cases, folder, writer), folder))
    for (auto& trace : deckTraces) traces.push_back(std::move(trace));
  return traces;
}

}  // namespace

std::vector<CaseOutcome> simulateCases(const std::vector<SimCase>& cases, const fs::path& folder,
                                       const CaseWriter& writer) {
  const bool netlists = !cases.empty() && cases.front().format == Format::netlist;
  for (const auto& c : cases)
    if ((c.format == Format::netlist) != netlists)
      throw std::invalid_argument("netlist cases and schematic cases in one run");
  const auto traces =
      netlists ? runNetlists(cases, folder, writer) : runSchematics(cases, folder, writer);
  std::vector<CaseOutcome> outcomes;
  for (std::size_t i = 0; i < traces.size(); ++i)
    outcomes.push_back({traces[i], compareTrace(traces[i], cases.at(i))});
  return outcomes;
}

}  // namespace simulation
