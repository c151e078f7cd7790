// Builds the plot of one quantity: axis ranges and ticks, the curves and the
// design's marks.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Backend/notation.h"
#include "response/plot.h"

namespace korvelin::response {
namespace {

struct Prefix {
  int exponent;
  const char* letters;
};
constexpr Prefix kPrefixes[] = {{-15, "f"}, {-12, "p"}, {-9, "n"}, {-6, "\u00B5"}, {-3, "m"},
                                {0, ""},    {3, "k"},   {6, "M"},  {9, "G"},       {12, "T"}};

// Decades and their 2 ... 9 multiples as minor lines.
std::vector<Tick> logTicks(double from, double to) {
  std::vector<Tick> ticks;
  for (int e = static_cast<int>(std::floor(std::log10(from))); std::pow(10.0, e) <= to; ++e)
    for (int m = 1; m < 10; ++m) {
      const double v = m * std::pow(10.0, e);
      if (v >= from * (1 - 1e-9) && v <= to * (1 + 1e-9))
        ticks.push_back({v, m == 1 ? engineering(v) : ""});
    }
  return ticks;
}

// About `count` steps of 1, 2 or 5 times a power of ten.
double niceStep(double span, int count) {
  const double raw = span / count, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

Axis linearAxis(double low, double high, const std::string& title) {
  if (!(high > low)) low -= 1, high += 1;
  const double step = niceStep(high - low, 8);
  Axis axis{std::floor(low / step) * step, std::ceil(high / step) * step, false, title, {}};
  for (double v = axis.from; v <= axis.to + step / 2; v += step)
    axis.ticks.push_back({std::abs(v) < step / 1e6 ? 0.0 : v, engineering(std::abs(v) < step / 1e6 ? 0.0 : v)});
  return axis;
}

std::pair<double, double> finiteRange(const std::vector<const std::vector<double>*>& lists,
                                      double floor) {
  double low = INFINITY, high = -INFINITY;
  for (const auto* list : lists)
    for (double v : *list)
      if (std::isfinite(v) && v >= floor) low = std::min(low, v), high = std::max(high, v);
  if (!std::isfinite(low)) return {floor, 0};
  return {low, high};
}

struct Picked {
  const char* title;
  const char* unit;
  std::vector<double> Curve::*values;
};

Picked pick(Quantity q) {
  switch (q) {
    case Quantity::phase: return {"Phase", "Phase [deg]", &Curve::phaseDeg};
    case Quantity::delay: return {"Group delay", "Group delay [s]", &Curve::delayS};
    default: return {"Magnitude", "Magnitude [dB]", &Curve::magDb};
  }
}

// The curves of a response in drawing order: the ideal wide and solid, then
// the circuit and the op-amp comparison thin and dashed over it. Curves the
// response does not hold are left out.
std::vector<Series> curvesOf(const Response& r, const Picked& p) {
  const std::pair<const char*, const Curve*> curves[] = {
      {"ideal", &r.ideal},
      {"circuit", &r.circuit},
      {"circuit, ideal op-amp", &r.circuitIdealOpAmp},
      {"without pre-distortion", &r.withoutPredistortion}};
  std::vector<Series> series;
  for (const auto& [label, curve] : curves) {
    const auto& y = curve->*p.values;
    if (curve != &r.ideal && y.empty()) continue;
    series.push_back({label, r.hz, y, curve != &r.ideal});
  }
  return series;
}

void addFrequencyMarks(PlotModel& plot, const Design& d) {
  const bool band = d.fclass == "bp" || d.fclass == "bs";
  for (double f : band ? std::vector<double>{d.lcorner, d.ucorner} : std::vector<double>{d.fc})
    plot.frequencyMarks.push_back({f, engineering(f) + "Hz"});
}

PlotModel stepPlot(const Response& r) {
  PlotModel plot;
  plot.title = "Step response (ideal)";
  const auto [low, high] = finiteRange({&r.step.value}, -1e300);
  const double end = r.step.seconds.empty() ? 1 : r.step.seconds.back();
  plot.x = linearAxis(0, end, "Time [s]");
  plot.x.from = 0, plot.x.to = end;
  plot.y = linearAxis(std::min(low, 0.0), std::max(high, 1.0), "Output [V/V]");
  plot.series.push_back({"ideal", r.step.seconds, r.step.value, false});
  return plot;
}

}  // namespace

std::string engineering(double value) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : "?";
  const int e = static_cast<int>(std::floor(std::log10(std::abs(value)) / 3.0)) * 3;
  const int clamped = std::clamp(e, -15, 12);
  const char* letters = "";
  for (const auto& p : kPrefixes)
    if (p.exponent == clamped) letters = p.letters;
  char text[32];
  std::snprintf(text, sizeof text, "%.3g%s", value / std::pow(10.0, clamped), letters);
  return text;
}

double axisFraction(const Axis& a, double v) {
  if (a.logarithmic) return std::log(v / a.from) / std::log(a.to / a.from);
  return (v - a.from) / (a.to - a.from);
}

std::optional<Requirement> requirementOf(const DesignRequest& request, const Design& d,
                                         const Grid& grid) {
  const auto fs = cEEn(request.fs), att = cEEn(request.att);
  if (!fs || !att || !(*fs > 0) || !std::isfinite(*att) || !std::isfinite(*fs)) return std::nullopt;
  const double lo = std::min(grid.fromHz, grid.toHz), hi = std::max(grid.fromHz, grid.toHz);
  const bool above = d.fclass == "lp" || (d.fclass == "bp" && *fs > d.ucorner);
  const bool below = d.fclass == "hp" || (d.fclass == "bp" && *fs < d.lcorner);
  if (above) return Requirement{*fs, hi, *att};
  if (below) return Requirement{lo, *fs, *att};
  return Requirement{*fs / 1.05, *fs * 1.05, *att};  // a band-stop: around its frequency
}

PlotModel plotOf(const Response& r, const Design& d, Quantity q,
                const std::optional<Requirement>& requirement) {
  if (q == Quantity::step) return stepPlot(r);
  const Picked p = pick(q);
  PlotModel plot;
  plot.title = p.title;
  const double from = r.hz.empty() ? 1 : r.hz.front(), to = r.hz.empty() ? 10 : r.hz.back();
  plot.x = {from, to, true, "Frequency [Hz]", logTicks(from, to)};
  const bool magnitude = q == Quantity::magnitude;
  const double att = requirement ? requirement->attDb : 60;
  const double floor = magnitude ? -std::max(att + 40, 100.0) : -1e300;
  plot.series = curvesOf(r, p);
  std::vector<const std::vector<double>*> lists;
  for (const auto& s : plot.series) lists.push_back(&s.y);
  auto [low, high] = finiteRange(lists, floor);
  if (magnitude) low = std::max(low, floor), high = std::max(high + 3, 5.0);
  // The stop-band requirement stays in view, a little above the bottom.
  if (magnitude && requirement) low = std::min(low, -requirement->attDb - 10);
  plot.y = linearAxis(low, high, p.unit);
  addFrequencyMarks(plot, d);
  if (magnitude) plot.requirement = requirement;
  return plot;
}

}  // namespace korvelin::response
