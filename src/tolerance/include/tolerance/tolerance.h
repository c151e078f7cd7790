#pragma once
// What part tolerances do to a built filter: every resistor, capacitor and
// inductor of the written design drawn at random within its tolerance, the
// circuit evaluated run by run with the response library, and the spread of
// the magnitude, the figures an engineer checks and the share of builds
// that meet the request.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "response/plot.h"
#include "response/response.h"

namespace korvelin::tolerance {

enum class Distribution {
  uniform,   // evenly within +-tolerance
  gaussian,  // normal, the tolerance at three standard deviations
};

struct Settings {
  double resistorPct = 1, capacitorPct = 5, inductorPct = 5;
  Distribution distribution = Distribution::uniform;
  int runs = 500;
  std::uint64_t seed = 1;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings as typed: the tolerances as "R=1%,C=5%,L=5%" (any of the
// three, in any order, "%" optional; those left out keep their defaults),
// "uniform" or "gaussian", the runs and the seed as whole numbers.
struct SettingsText {
  std::string tolerance;
  std::string distribution = "uniform";
  std::string runs = "500";
  std::string seed = "1";
};

inline constexpr double kMaxTolerancePct = 50;
inline constexpr int kMaxRuns = 100000;

// The settings, or the refusal that names the field and what to type.
std::variant<Settings, std::string> readSettings(const SettingsText& text);

// Magnitudes (dB) per frequency over all runs: the 5 %, 50 % and 95 %
// points and the extremes, index for index with `hz`.
struct Spread {
  std::vector<double> hz, p5, p50, p95, lowest, highest;
};

// A figure's 5 %, 50 % and 95 % points over the runs.
struct Percentiles {
  double p5 = 0, p50 = 0, p95 = 0;
};

// The figures of the runs, as the report and the command line state them.
struct Figures {
  // Gain (dB) at the cutoff, or at the lower and upper corners.
  std::vector<double> edgeHz;
  std::vector<Percentiles> edgeGainDb;
  // Where each run crosses the ideal's value at each of those frequencies
  // (its edge value: -3.01 dB for Butterworth, the ripple for Chebyshev I),
  // the crossing nearest to it within half an octave either side (Hz), and
  // that edge value (dB). Runs without a crossing there are left out.
  std::vector<Percentiles> edgeCrossingHz;
  std::vector<double> edgeValueDb;
  // Worst pass-band deviation from the ideal (dB, absolute).
  Percentiles passDeviationDb;
  // Attenuation (dB, positive) at the stop-band frequency; none without one.
  std::optional<Percentiles> stopAttenuationDb;
  double stopHz = 0;
  // The share of runs (0 to 1) whose pass band stays within the ripple
  // asked (Chebyshev I and elliptic) or within 0.5 dB of the ideal (the
  // responses without pass-band ripple), and whose attenuation at the
  // stop-band frequency reaches the attenuation asked.
  double yield = 0;
  int runs = 0;
};

struct Result {
  Spread spread;
  Figures figures;
};

// The Monte-Carlo analysis of `design` (which must have values) at `hz`
// (ascending): every run draws every part anew. `request` gives the
// requirement (ripple, stop-band frequency and attenuation). No result when
// `cancel` becomes true on the way or the design's rows fit no stages.
std::optional<Result> monteCarlo(const DesignRequest& request, const response::Design& design,
                                 const Settings& settings, const std::vector<double>& hz,
                                 const std::atomic<bool>* cancel = nullptr);

// The same for the design the request and its written table give (none
// when it cannot be read or has no values).
std::optional<Result> monteCarloOf(const DesignRequest& request, const TextTable& table,
                                   const Settings& settings);

// The spread as the plot shades it.
response::SpreadBand bandOf(const Spread& spread);

// The written SPICE netlist (the engine's .cir) as a Monte-Carlo deck that
// ngspice runs as it is: its sweep and printout replaced by a loop of
// `settings.runs` runs that draws every R, C and L outside the op-amp model
// within its tolerance (ngspice's own generator, seeded with the seed), runs
// an AC analysis at `lowHz` and `highHz` (the corners) and prints a line
// "mc <dB at lowHz> <dB between> <dB at highHz>" per run, or at a cutoff
// (`highHz` equal to `lowHz`) "mc <dB at lowHz>".
// Throws std::invalid_argument when the netlist is not one the engine wrote.
std::string monteCarloDeck(const std::string& netlist, const Settings& settings, double lowHz,
                           double highHz);

// A response table (one header line, then one row per frequency of the
// spread, as response::csvTable writes it) with three columns more: the 5 %,
// 50 % and 95 % magnitudes (dB) of the runs.
std::string withSpreadColumns(const std::string& csv, const Spread& spread);

// A stage's largest sensitivity of one figure: the part and S.
struct Largest {
  std::string part;
  double s = 0;
};
struct StageSensitivity {
  int stage = 0;
  std::string kind;
  Largest f0, Q, fz;  // fz only for a stage with a zero
};
// The largest sensitivities of every active stage (ladders have none).
std::vector<StageSensitivity> largestSensitivities(const std::vector<response::StageRow>& rows);

// A stage's largest sensitivity of any figure ("f0", "Q" or "zero"); none
// for a stage without any.
struct Worst {
  std::string figure;
  Largest largest;
};
std::optional<Worst> worstOf(const StageSensitivity& stage);

// The report's lines: every stage's largest and the design's most sensitive
// part; empty when no stage has sensitivities.
std::string sensitivityText(const std::vector<response::StageRow>& rows);

// The report's sensitivity lines of the design the request and its written
// table give (empty when it cannot be read): the engine's ReportNote that
// every front end hands in, so that the window and the command line write
// the same report.
std::string sensitivityNote(const DesignRequest& request, const TextTable& table);

// The report's tolerance lines of the design the request and its written
// table give: its Monte-Carlo figures with `settings` (empty when it cannot
// be read).
std::string figuresNote(const DesignRequest& request, const TextTable& table, const Settings& settings);

// The figures as lines of text for the report and the command line.
std::string figuresText(const Figures& figures, const Settings& settings);

}  // namespace korvelin::tolerance
