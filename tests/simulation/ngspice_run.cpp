#include "ngspice_run.h"

#include "ngspice_print.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace simulation {
namespace {

namespace fs = std::filesystem;

std::mutex timeMutex;
std::chrono::duration<double> spent{0};

const std::optional<LinearSweep>& spanOf(const Deck& deck, std::size_t circuit) {
  static const std::optional<LinearSweep> none;
  return circuit < deck.spans.size() ? deck.spans[circuit] : none;
}

// The distinct linear sweeps of a deck, in order of first use.
std::vector<LinearSweep> distinctSpans(const Deck& deck) {
  std::vector<LinearSweep> spans;
  for (std::size_t i = 0; i < deck.circuits.size(); ++i)
    if (const auto& span = spanOf(deck, i);
        span && std::find(spans.begin(), spans.end(), *span) == spans.end())
      spans.push_back(*span);
  return spans;
}

std::string spanFile(std::size_t circuit) { return "span" + std::to_string(circuit) + ".txt"; }

std::string deckText(const Deck& deck) {
  std::ostringstream out;
  out.precision(17);
  out << "* korvelin simulation deck\n";
  for (const auto& file : deck.includes) out << ".include " << file << "\n";
  for (const auto& line : deck.models) out << line << "\n";
  for (const auto& circuit : deck.circuits)
    for (const auto& line : circuit.lines) out << line << "\n";
  out << ".control\nset wr_singlescale\nset noaskquit\n";
  out << "ac dec " << deck.sweep.perDecade << " " << deck.sweep.from << " " << deck.sweep.to
      << "\n";
  for (std::size_t i = 0; i < deck.circuits.size(); ++i)
    out << "wrdata out" << i << ".txt vm(" << deck.circuits[i].output << ")\n";
  for (const auto& span : distinctSpans(deck)) {
    out << "ac lin " << span.points << " " << span.from << " " << span.to << "\n";
    for (std::size_t i = 0; i < deck.circuits.size(); ++i)
      if (spanOf(deck, i) == span)
        out << "wrdata " << spanFile(i) << " vm(" << deck.circuits[i].output << ")\n";
  }
  out << "quit\n.endc\n.end\n";
  return out.str();
}

Trace readTrace(const fs::path& file) {
  std::ifstream in(file);
  Trace trace;
  double hz = 0, gain = 0;
  while (in >> hz >> gain) {
    trace.hz.push_back(hz);
    trace.gain.push_back(gain);
  }
  return trace;
}

// The log sweep's trace with a linear sweep's points merged in, ascending.
Trace merged(const Trace& a, const Trace& b) {
  std::vector<std::pair<double, double>> points;
  for (const Trace* t : {&a, &b})
    for (std::size_t i = 0; i < t->hz.size(); ++i) points.emplace_back(t->hz[i], t->gain[i]);
  std::sort(points.begin(), points.end());
  Trace out;
  for (const auto& [hz, gain] : points) {
    out.hz.push_back(hz);
    out.gain.push_back(gain);
  }
  return out;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string tail(const std::string& text) {
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// Runs job(0) ... job(count - 1) on as many threads as the machine has
// cores; failures are rethrown once all have finished.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& job) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        job(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  const unsigned threads = std::max(
      1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(count)));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();
  for (const auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

// The printed table, its dB turned back into magnitudes.
Trace printedTrace(const std::string& output) {
  const auto table = korvelin::testing::readPrintedTable(output);
  Trace trace{table.hz, {}};
  for (const double dB : table.dB) trace.gain.push_back(std::pow(10.0, dB / 20.0));
  return trace;
}

}  // namespace

std::vector<Trace> runDeck(const Deck& deck, const fs::path& folder) {
  std::ofstream(folder / "deck.cir") << deckText(deck);
  const auto start = std::chrono::steady_clock::now();
  // Output goes to a file: pipes would leak into the children of the other threads.
  const std::string command =
      "cd '" + folder.string() + "' && ngspice -b deck.cir > ngspice.log 2>&1";
  const int exitCode = std::system(command.c_str());
  {
    std::lock_guard lock(timeMutex);
    spent += std::chrono::steady_clock::now() - start;
  }
  std::vector<Trace> traces;
  for (std::size_t i = 0; i < deck.circuits.size(); ++i) {
    Trace trace = readTrace(folder / ("out" + std::to_string(i) + ".txt"));
    bool complete = !trace.hz.empty();
    if (spanOf(deck, i)) {
      const Trace span = readTrace(folder / spanFile(i));
      complete = complete && !span.hz.empty();
      trace = merged(trace, span);
    }
    traces.push_back(std::move(trace));
    if (!complete)
      throw std::runtime_error("ngspice gave no trace for circuit " + std::to_string(i) + " in " +
                               (folder / "deck.cir").string() + " (exit " +
                               std::to_string(exitCode) + "):\n" +
                               tail(readText(folder / "ngspice.log")));
  }
  return traces;
}

std::vector<std::vector<Trace>> runDecks(const std::vector<Deck>& decks, const fs::path& folder) {
  std::vector<std::vector<Trace>> results(decks.size());
  inParallel(decks.size(), [&](std::size_t i) {
    const auto sub = folder / ("deck" + std::to_string(i));
    fs::create_directories(sub);
    results[i] = runDeck(decks[i], sub);
  });
  return results;
}

Trace runWrittenDeck(const fs::path& deck) {
  const fs::path log = deck.parent_path() / (deck.stem().string() + ".log");
  const std::string command = "cd '" + deck.parent_path().string() + "' && ngspice -b '" +
                              deck.filename().string() + "' > '" + log.filename().string() +
                              "' 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int exitCode = std::system(command.c_str());
  {
    std::lock_guard lock(timeMutex);
    spent += std::chrono::steady_clock::now() - start;
  }
  const std::string output = readText(log);
  Trace trace = printedTrace(output);
  if (exitCode != 0 || trace.hz.empty())
    throw std::runtime_error("ngspice -b " + deck.string() + " exited with " +
                             std::to_string(exitCode) + " and printed " +
                             std::to_string(trace.hz.size()) + " points:\n" + tail(output));
  return trace;
}

std::vector<Trace> runWrittenDecks(const std::vector<fs::path>& decks) {
  std::vector<Trace> traces(decks.size());
  inParallel(decks.size(), [&](std::size_t i) { traces[i] = runWrittenDeck(decks[i]); });
  return traces;
}

std::chrono::duration<double> ngspiceTime() {
  std::lock_guard lock(timeMutex);
  return spent;
}

}  // namespace simulation
