#pragma once
// Runs batches of circuits through ngspice in batch mode: one deck holds many
// independent circuits and one logarithmic AC sweep, and several decks run
// side by side. What comes back is each circuit's output magnitude.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "spice_circuit.h"

namespace simulation {

struct Sweep {
  double from = 1, to = 1e5;  // Hz
  int perDecade = 40;
};

// A linear sweep that lands on chosen frequencies: `from`, `to` and the
// points evenly between them (`points` in all, at least 2).
struct LinearSweep {
  double from = 0, to = 0;
  int points = 0;
  friend bool operator==(const LinearSweep&, const LinearSweep&) = default;
};

struct Deck {
  std::vector<std::string> includes;  // model files
  std::vector<std::string> models;    // lines of subcircuits defined in the deck
  std::vector<SpiceCircuit> circuits;
  Sweep sweep;
  // Per circuit (index for index, or none at all): a linear sweep whose
  // points join that circuit's trace, for a band the log sweep samples too
  // thinly or corners it must hit exactly. Circuits sharing one run once.
  std::vector<std::optional<LinearSweep>> spans;
};

// Magnitude (V/V, the sources give 1 V) at each swept frequency, ascending.
struct Trace {
  std::vector<double> hz;
  std::vector<double> gain;
};

// Writes the deck into `folder` (which must exist) and runs "ngspice -b" on
// it there. One trace per circuit, in order. Throws std::runtime_error, with
// the tail of the simulator's output, when a trace is missing.
std::vector<Trace> runDeck(const Deck& deck, const std::filesystem::path& folder);

// Runs every deck, each in its own subfolder of `folder`, on as many threads
// as the machine has cores. Failures are rethrown after all have finished.
std::vector<std::vector<Trace>> runDecks(const std::vector<Deck>& decks,
                                         const std::filesystem::path& folder);

// Runs "ngspice -b" on a deck file exactly as it was written, in its own
// folder, and reads the output magnitude from the table the deck's control
// block prints (index, frequency, magnitude in dB). Throws
// std::runtime_error, with the tail of the simulator's output, when ngspice
// exits with an error or prints no table.
Trace runWrittenDeck(const std::filesystem::path& deck);

// Every written deck, on as many threads as the machine has cores.
std::vector<Trace> runWrittenDecks(const std::vector<std::filesystem::path>& decks);

// Wall time spent waiting for ngspice in this process, summed over decks.
std::chrono::duration<double> ngspiceTime();

}  // namespace simulation
