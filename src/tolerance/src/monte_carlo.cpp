// The Monte-Carlo analysis: parts drawn run by run, the circuit evaluated at
// the plotted frequencies and at the points the figures read.
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "Backend/notation.h"
#include "tolerance/tolerance.h"

namespace korvelin::tolerance {
namespace {

// The pass bands are read at this many points a decade, both ends included.
constexpr int kPassPerDecade = 50;
// The pass-band allowance of a response without pass-band ripple (dB).
constexpr double kFlatAllowanceDb = 0.5;
// An edge's crossing is looked for within half an octave either side, at
// this many points a decade.
const double kAround = std::sqrt(2.0);
constexpr int kAroundPerDecade = 1000;
// A drawn part never falls below this share of its value: a gaussian draw
// six deviations out at 50 % would make it negative.
constexpr double kSmallestFactor = 0.01;

// Draws one part's factor, 1 + tolerance x (a uniform draw in [-1, 1], or a
// normal one of deviation 1/3).
class Draw {
 public:
  explicit Draw(const Settings& s) : settings_(s), random_(s.seed) {}
  double factor(char kind) {
    const double pct = kind == 'R' ? settings_.resistorPct
                       : kind == 'C' ? settings_.capacitorPct
                       : kind == 'L' ? settings_.inductorPct
                                     : 0;
    const double unit = settings_.distribution == Distribution::uniform ? uniform_(random_)
                                                                        : normal_(random_) / 3;
    return std::max(kSmallestFactor, 1 + pct / 100 * unit);
  }

 private:
  const Settings& settings_;
  std::mt19937_64 random_;
  std::uniform_real_distribution<double> uniform_{-1.0, 1.0};
  std::normal_distribution<double> normal_{0.0, 1.0};
};

// The p-th point (0 to 1) of `values`, between neighbours where it falls
// between two (the values are sorted here).
double percentile(std::vector<double>& values, double p) {
  std::sort(values.begin(), values.end());
  const double at = p * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

Percentiles percentiles(std::vector<double> values) {
  return {percentile(values, 0.05), percentile(values, 0.5), percentile(values, 0.95)};
}

std::optional<double> positive(const std::string& text) {
  const auto v = cEEn(text);
  if (!v || !std::isfinite(*v) || !(*v > 0)) return std::nullopt;
  return v;
}

// Where the figures read the circuit: the cutoff or both corners, the
// stop-band frequency, and the pass bands.
struct Probes {
  std::vector<double> edges;
  // Around every edge: the points its crossing is looked for at, and the
  // ideal's value at the edge.
  std::vector<std::vector<double>> around;
  std::vector<double> edgeValueDb;
  std::optional<double> stop;
  std::vector<double> pass;
  std::vector<double> passIdealDb;  // the ideal the circuit is built to, at `pass`
};

Probes probesOf(const DesignRequest& request, const response::Design& d) {
  Probes p;
  if (d.fclass == "bp" || d.fclass == "bs")
    p.edges = {d.lcorner, d.ucorner};
  else
    p.edges = {d.fc};
  for (double edge : p.edges) {
    p.around.push_back(response::gridPoints({edge / kAround, edge * kAround, kAroundPerDecade}));
    p.edgeValueDb.push_back(response::realisedIdeal(d, {edge}).magDb.front());
  }
  p.stop = positive(request.fs);
  for (const Band& band : passBands(d.fclass, d.fc, d.lcorner, d.ucorner)) {
    const auto points = response::gridPoints({band.fromHz, band.toHz, kPassPerDecade});
    p.pass.insert(p.pass.end(), points.begin(), points.end());
  }
  std::sort(p.pass.begin(), p.pass.end());
  p.passIdealDb = response::realisedIdeal(d, p.pass).magDb;
  return p;
}

// Every frequency one run evaluates: the plotted ones first, then the probes.
std::vector<double> allPoints(const std::vector<double>& hz, const Probes& p) {
  std::vector<double> all = hz;
  all.insert(all.end(), p.edges.begin(), p.edges.end());
  for (const auto& points : p.around) all.insert(all.end(), points.begin(), points.end());
  if (p.stop) all.push_back(*p.stop);
  all.insert(all.end(), p.pass.begin(), p.pass.end());
  return all;
}

// One run's figures, read from its magnitudes at allPoints.
struct RunFigures {
  std::vector<double> edgeDb;
  std::vector<std::optional<double>> crossingHz;
  double passDeviationDb = 0;
  std::optional<double> stopAttenuationDb;
};

// Where `db` (at `hz`) crosses `value` nearest to `edge`, between the two
// points either side, in the logarithm of the frequency.
std::optional<double> crossing(const double* db, const std::vector<double>& hz, double value, double edge) {
  std::optional<double> best;
  for (std::size_t i = 0; i + 1 < hz.size(); ++i) {
    const double a = db[i] - value, b = db[i + 1] - value;
    if (a * b > 0 || a == b) continue;
    const double t = a / (a - b);
    const double f = hz[i] * std::pow(hz[i + 1] / hz[i], t);
    if (!best || std::abs(std::log(f / edge)) < std::abs(std::log(*best / edge))) best = f;
  }
  return best;
}

RunFigures runFigures(const std::vector<double>& db, std::size_t plotted, const Probes& p) {
  RunFigures f;
  std::size_t at = plotted;
  for (std::size_t i = 0; i < p.edges.size(); ++i) f.edgeDb.push_back(db[at++]);
  for (std::size_t i = 0; i < p.edges.size(); ++i) {
    f.crossingHz.push_back(crossing(&db[at], p.around[i], p.edgeValueDb[i], p.edges[i]));
    at += p.around[i].size();
  }
  if (p.stop) f.stopAttenuationDb = -db[at++];
  for (std::size_t i = 0; i < p.pass.size(); ++i)
    f.passDeviationDb = std::max(f.passDeviationDb, std::abs(db[at++] - p.passIdealDb[i]));
  return f;
}

Spread spreadOf(const std::vector<double>& hz, const std::vector<std::vector<double>>& runs) {
  Spread s;
  s.hz = hz;
  std::vector<double> column(runs.size());
  for (std::size_t i = 0; i < hz.size(); ++i) {
    for (std::size_t r = 0; r < runs.size(); ++r) column[r] = runs[r][i];
    const auto [low, high] = std::minmax_element(column.begin(), column.end());
    s.lowest.push_back(*low);
    s.highest.push_back(*high);
    const Percentiles p = percentiles(column);
    s.p5.push_back(p.p5);
    s.p50.push_back(p.p50);
    s.p95.push_back(p.p95);
  }
  return s;
}

Figures figuresOf(const DesignRequest& request, const response::Design& d, const Probes& p,
                  const std::vector<RunFigures>& runs) {
  Figures f;
  f.runs = static_cast<int>(runs.size());
  f.edgeHz = p.edges;
  for (std::size_t e = 0; e < p.edges.size(); ++e) {
    std::vector<double> gains;
    for (const auto& r : runs) gains.push_back(r.edgeDb[e]);
    f.edgeGainDb.push_back(percentiles(gains));
    std::vector<double> crossings;
    for (const auto& r : runs)
      if (r.crossingHz[e]) crossings.push_back(*r.crossingHz[e]);
    f.edgeCrossingHz.push_back(crossings.empty() ? Percentiles{} : percentiles(crossings));
  }
  f.edgeValueDb = p.edgeValueDb;
  std::vector<double> deviations, attenuations;
  for (const auto& r : runs) {
    deviations.push_back(r.passDeviationDb);
    if (r.stopAttenuationDb) attenuations.push_back(*r.stopAttenuationDb);
  }
  f.passDeviationDb = percentiles(deviations);
  if (p.stop) {
    f.stopHz = *p.stop;
    f.stopAttenuationDb = percentiles(attenuations);
  }
  const bool rippled = d.ftype == "ch1" || d.ftype == "ell";
  const double allowance = rippled ? positive(request.rip).value_or(0) : kFlatAllowanceDb;
  const auto asked = positive(request.att);
  int good = 0;
  for (const auto& r : runs) {
    const bool stopMet = !r.stopAttenuationDb || !asked || *r.stopAttenuationDb >= *asked;
    if (r.passDeviationDb <= allowance && stopMet) ++good;
  }
  f.yield = runs.empty() ? 0 : static_cast<double>(good) / static_cast<double>(runs.size());
  return f;
}

}  // namespace

std::optional<Result> monteCarlo(const DesignRequest& request, const response::Design& design,
                                 const Settings& settings, const std::vector<double>& hz,
                                 const std::atomic<bool>* cancel) {
  const auto kinds = response::partKinds(design);
  if (kinds.empty() || design.values.empty()) return std::nullopt;
  const Probes probes = probesOf(request, design);
  const std::vector<double> points = allPoints(hz, probes);
  Draw draw(settings);
  response::Design run = design;
  std::vector<std::vector<double>> plotted;
  std::vector<RunFigures> figures;
  plotted.reserve(settings.runs);
  for (int r = 0; r < settings.runs; ++r) {
    if (cancel && cancel->load()) return std::nullopt;
    for (std::size_t i = 0; i < kinds.size(); ++i)
      for (std::size_t k = 0; k < kinds[i].size(); ++k)
        if (kinds[i][k]) run.values[i][k] = design.values[i][k] * draw.factor(kinds[i][k]);
    const auto db = response::circuitMagnitudeDb(run, points);
    plotted.emplace_back(db.begin(), db.begin() + static_cast<long>(hz.size()));
    figures.push_back(runFigures(db, hz.size(), probes));
  }
  return Result{spreadOf(hz, plotted), figuresOf(request, design, probes, figures)};
}

std::optional<Result> monteCarloOf(const DesignRequest& request, const TextTable& table,
                                   const Settings& settings) {
  const auto design = response::readDesign(request, table);
  if (!design || design->values.empty()) return std::nullopt;
  return monteCarlo(request, *design, settings, {});
}

response::SpreadBand bandOf(const Spread& s) { return {s.hz, s.p5, s.p95, s.lowest, s.highest}; }

}  // namespace korvelin::tolerance
