#include "standard_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace korvelin {
namespace {

using series::Series;

bool usable(const StageValues& v) {
  return std::all_of(v.begin() + 1, v.end(), [](double x) { return std::isfinite(x) && x > 0; });
}

// Squared log-ratio distance over the figures the target has.
double distance(const StageFigures& got, const StageFigures& want) {
  double sum = 0;
  for (const auto& [g, w] : {std::pair{got.f0, want.f0}, {got.Q, want.Q}, {got.fz, want.fz},
                             {got.gain, want.gain}, {got.gain2, want.gain2}}) {
    if (w <= 0) continue;
    const double r = std::log(g / w);
    sum += std::isfinite(r) ? r * r : std::numeric_limits<double>::infinity();
  }
  return sum;
}

// The members a value may take: the one below and the one above, and with
// `wide` one further on each side (capacitors: their ratio sets what the
// resistors can still correct, so a step further sometimes fits better).
std::vector<double> candidates(double value, Series s, bool wide) {
  const series::Neighbours n = series::neighbours(value, s);
  if (!wide) return {n.below, n.above};
  const double outer = 0.999;  // just past a member, to reach the next one
  return {series::neighbours(n.below * outer, s).below, n.below, n.above,
          series::neighbours(n.above / outer, s).above};
}

// Every combination of candidates for the given positions.
template <typename Visit>
void eachChoice(const StageValues& v, const std::vector<std::size_t>& positions, Series s,
                bool wide, Visit visit) {
  std::vector<std::vector<double>> options;
  for (const std::size_t p : positions) options.push_back(candidates(v[p], s, wide));
  std::vector<std::size_t> pick(positions.size(), 0);
  StageValues w = v;
  while (true) {
    for (std::size_t i = 0; i < positions.size(); ++i) w[positions[i]] = options[i][pick[i]];
    visit(w);
    std::size_t i = 0;
    while (i < pick.size() && ++pick[i] == options[i].size()) pick[i++] = 0;
    if (i == pick.size()) return;
  }
}

std::vector<std::size_t> resistorPositions(const StageValues& v,
                                           const std::vector<std::size_t>& caps) {
  std::vector<std::size_t> rs;
  for (std::size_t p = 1; p < v.size(); ++p)
    if (std::find(caps.begin(), caps.end(), p) == caps.end()) rs.push_back(p);
  return rs;
}

StageValues snapStage(const StageValues& exact, RowKind kind, Series s) {
  const StageFigures target = stageFigures(kind, exact);
  const auto caps = capacitorPositions(kind, exact);
  const auto resistors = resistorPositions(exact, caps);
  StageValues best;
  double bestDistance = std::numeric_limits<double>::infinity();
  eachChoice(exact, caps, s, true, [&](StageValues withCaps) {
    resistorsFor(kind, withCaps, target);
    if (!usable(withCaps)) return;
    eachChoice(withCaps, resistors, s, false, [&](const StageValues& candidate) {
      const double d = distance(stageFigures(kind, candidate), target);
      if (d < bestDistance) bestDistance = d, best = candidate;
    });
  });
  if (best.empty()) throw std::runtime_error("no standard values realise a stage");
  return best;
}

bool isCapacitor(RowKind kind, const StageValues& v, std::size_t position) {
  const auto caps = capacitorPositions(kind, v);
  return std::find(caps.begin(), caps.end(), position) != caps.end();
}

constexpr double kLeastResistor = 100.0, kLargestResistor = 10e6, kLeastCapacitor = 10e-12;

}  // namespace

ValueTable centredImpedances(const ValueTable& exact, const std::vector<RowKind>& kinds,
                             double resistor) {
  ValueTable centred = exact;
  for (std::size_t k = 0; k < centred.size() && k < kinds.size(); ++k) {
    if (kinds[k] == RowKind::summing || kinds[k] == RowKind::rcLow || kinds[k] == RowKind::rcHigh)
      continue;
    StageValues& v = centred[k];
    double least = std::numeric_limits<double>::infinity(), most = 0;
    for (std::size_t p = 1; p < v.size(); ++p)
      if (!isCapacitor(kinds[k], v, p)) least = std::min(least, v[p]), most = std::max(most, v[p]);
    const double a = resistor / std::sqrt(least * most);
    if (!(std::isfinite(a) && a > 0)) continue;
    for (std::size_t p = 1; p < v.size(); ++p) v[p] = isCapacitor(kinds[k], v, p) ? v[p] / a : v[p] * a;
  }
  return centred;
}

std::string impracticalParts(const ValueTable& values, const std::vector<RowKind>& kinds,
                             bool band, const circuit::DesignatorTable& names) {
  std::string lines;
  for (std::size_t k = 0; k < values.size() && k < kinds.size() && k < names.size(); ++k) {
    for (std::size_t p = 1; p < values[k].size() && p < names[k].size(); ++p) {
      const double v = values[k][p];
      const std::string part = names[k][p] + " of " + stageLabel(kinds[k], k, band);
      if (isCapacitor(kinds[k], values[k], p)) {
        if (v < kLeastCapacitor) lines += "[Warning] Capacitor " + part + " is below 10 pF\n";
      } else if (v < kLeastResistor) {
        lines += "[Warning] Resistor " + part + " is below 100 Ohm\n";
      } else if (v > kLargestResistor) {
        lines += "[Warning] Resistor " + part + " is above 10 MOhm\n";
      }
    }
  }
  return lines;
}

ValueTable snapActive(const ValueTable& exact, const std::vector<RowKind>& kinds, Series s) {
  if (s == Series::exact) return exact;
  if (kinds.size() != exact.size())
    throw std::invalid_argument("the value table does not match the design's stages");
  ValueTable snapped;
  for (std::size_t k = 0; k < exact.size(); ++k) snapped.push_back(snapStage(exact[k], kinds[k], s));
  return snapped;
}

ValueTable snapLadder(const ValueTable& exact, Series s) {
  ValueTable snapped = exact;
  for (auto& ladder : snapped)
    for (std::size_t k = 1; k + 1 < ladder.size(); ++k) ladder[k] = series::nearest(ladder[k], s);
  return snapped;
}

}  // namespace korvelin
