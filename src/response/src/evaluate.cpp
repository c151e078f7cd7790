// The response on a grid: magnitude, phase unwrapped with the group delay as
// guide, and group delay (analytic for the ideal, a centred difference of the
// phase for the circuit).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "circuit.h"
#include "ideal.h"
#include "response/response.h"
#include "step.h"

namespace korvelin::response {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegrees = 180.0 / std::numbers::pi;
// Relative step of the centred difference: small against any pole's width
// (Q below 1e4), large against rounding.
constexpr double kDifferenceStep = 1e-6;

// Picks, for every wrapped phase, the turn nearest to what the group delay
// predicts from the previous point (the trapezoid of -tau d omega).
std::vector<double> unwrap(const std::vector<double>& wrapped, const std::vector<double>& delay,
                           const std::vector<double>& hz) {
  std::vector<double> phase(wrapped.size());
  for (std::size_t i = 0; i < wrapped.size(); ++i) {
    if (i == 0) {
      phase[i] = wrapped[i];
      continue;
    }
    const double dOmega = kTwoPi * (hz[i] - hz[i - 1]);
    double predicted = phase[i - 1] - 0.5 * (delay[i] + delay[i - 1]) * dOmega;
    if (!std::isfinite(predicted)) predicted = phase[i - 1];
    const double turns = std::round((predicted - wrapped[i]) / (2 * std::numbers::pi));
    phase[i] = wrapped[i] + turns * 2 * std::numbers::pi;
  }
  for (auto& p : phase) p *= kDegrees;
  return phase;
}

// `point` gives the value and the group delay at an angular frequency.
template <typename Point>
Curve curveOf(const std::vector<double>& hz, Point point) {
  Curve c;
  std::vector<double> wrapped;
  wrapped.reserve(hz.size());
  for (double f : hz) {
    const PointValue p = point(kTwoPi * f);
    c.magDb.push_back(p.value.db());
    wrapped.push_back(std::arg(p.value.mantissa));
    c.delayS.push_back(p.delay);
  }
  c.phaseDeg = unwrap(wrapped, c.delayS, hz);
  return c;
}

// The circuit at omega from two values a small step either side: the
// delay is their centred difference, the value their geometric mean (both
// exact to the square of the step).
template <typename Value>
PointValue circuitPoint(Value value, double omega) {
  const double h = omega * kDifferenceStep;
  const Scaled above = value({0.0, omega + h}), below = value({0.0, omega - h});
  const Complex ratio = above.mantissa / below.mantissa;
  Scaled centre = below;
  centre.multiply(std::sqrt(ratio));
  centre.scaleBy((above.logScale - below.logScale) / 2);
  return {centre, -std::arg(ratio) / (2 * h)};
}

// The ideal at omega. On a zero on the frequency axis (the centre of a
// band-stop, a stop-band zero of a Chebyshev II or elliptic response) met by
// the grid its value is zero, minus infinity in decibels: there it is taken
// as the circuit's is, from the values a small step either side, so that the
// curves and their difference stay finite.
PointValue idealPoint(const IdealFunction& ideal, double omega) {
  const PointValue p = pointOf(ideal, omega);
  if (p.value.mantissa != 0.0) return p;
  const PointValue near = circuitPoint([&](Complex s) { return valueOf(ideal, s); }, omega);
  return {near.value, std::isfinite(p.delay) ? p.delay : near.delay};
}

// A frequency deep in the pass band: where the circuit's sign is read.
double passBandOmega(const Design& d) {
  if (d.fclass == "hp") return kTwoPi * d.fc * 100;
  if (d.fclass == "bp") return kTwoPi * std::sqrt(d.lcorner * d.ucorner);
  return kTwoPi * (d.fclass == "bs" ? std::min(d.lcorner, d.ucorner) : d.fc) / 100;
}

// -1 when the circuit as written inverts (an odd count of inverting stages),
// which the ideal, whose gain is positive, does not show: the step response
// is the circuit's, so it takes the circuit's sign.
double circuitSign(const Design& d, const IdealFunction& ideal) {
  if (d.values.empty()) return 1.0;
  const Complex s{0.0, passBandOmega(d)};
  const Scaled circuit = circuitValue(d, stageKinds(d), s), wanted = valueOf(ideal, s);
  return (circuit.mantissa / wanted.mantissa).real() < 0 ? -1.0 : 1.0;
}

}  // namespace

std::vector<double> gridPoints(const Grid& g) {
  const double from = std::min(g.fromHz, g.toHz), to = std::max(g.fromHz, g.toHz);
  const double decades = std::log10(to / from);
  const int steps = std::max(1, static_cast<int>(std::ceil(decades * std::max(g.perDecade, 1))));
  std::vector<double> hz(steps + 1);
  for (int i = 0; i <= steps; ++i) hz[i] = from * std::pow(10.0, decades * i / steps);
  hz.back() = to;
  return hz;
}

Grid defaultGrid(const Design& d, int perDecade) {
  const bool band = d.fclass == "bp" || d.fclass == "bs";
  const double low = band ? std::min(d.lcorner, d.ucorner) : d.fc;
  const double high = band ? std::max(d.lcorner, d.ucorner) : d.fc;
  return {low / 100.0, high * 100.0, perDecade};
}

Response evaluate(const Design& d, const Grid& grid, int stepPoints) {
  return evaluateAt(d, gridPoints(grid), stepPoints);
}

Curve realisedIdeal(const Design& d, const std::vector<double>& hz) {
  const IdealFunction ideal = realisationFunction(d);
  return curveOf(hz, [&](double w) { return idealPoint(ideal, w); });
}

Curve circuitCurve(const Design& d, const std::vector<double>& hz) {
  const auto kinds = stageKinds(d);
  const auto value = [&](Complex s) { return circuitValue(d, kinds, s); };
  return curveOf(hz, [&](double w) { return circuitPoint(value, w); });
}

std::vector<double> circuitMagnitudeDb(const Design& d, const std::vector<double>& hz) {
  const auto kinds = stageKinds(d);
  std::vector<double> db;
  db.reserve(hz.size());
  for (double f : hz) db.push_back(circuitValue(d, kinds, {0.0, kTwoPi * f}).db());
  return db;
}

Response evaluateAt(const Design& d, std::vector<double> hz, int stepPoints) {
  Response r;
  r.hz = std::move(hz);
  const IdealFunction ideal = idealFunction(d);
  r.ideal = curveOf(r.hz, [&](double w) { return idealPoint(ideal, w); });
  if (!d.values.empty()) r.circuit = circuitCurve(d, r.hz);
  r.step = stepResponse(ideal, stepPoints);
  if (circuitSign(d, ideal) < 0)
    for (auto& v : r.step.value) v = -v;
  return r;
}

}  // namespace korvelin::response
