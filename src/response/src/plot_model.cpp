// Builds the plot of one quantity: axis ranges and ticks, the curves and the
// design's marks; the zoomed view of a plot and the values under a cursor.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
constexpr int kLowestPrefix = -15, kHighestPrefix = 12;

// The power of ten a prefix stands for, for a value of this size: a multiple
// of three, within the prefixes there are.
int prefixExponent(double size) {
  const int e = static_cast<int>(std::floor(std::floor(std::log10(size) + 1e-9) / 3.0)) * 3;
  return std::clamp(e, kLowestPrefix, kHighestPrefix);
}

const char* prefixLetters(int exponent) {
  for (const auto& p : kPrefixes)
    if (p.exponent == exponent) return p.letters;
  return "";
}

// Decibels and degrees are read as they are: "-120dB", not "-0.12kdB".
bool takesPrefix(const std::string& unit) {
  return unit != "dB" && unit != "\u00B0" && !unit.empty();
}

// `digits` significant digits with an SI prefix. The value is rounded first
// so that 999.9999 reads "1k" and not "1e+03".
std::string prefixed(double value, int digits) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return "?";
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  const double rounded = std::strtod(text, nullptr);
  const int e = prefixExponent(std::abs(rounded));
  std::snprintf(text, sizeof text, "%.*g%s", digits, rounded / std::pow(10.0, e), prefixLetters(e));
  return text;
}

// "1.50" -> "1.5", "2.0" -> "2".
std::string trimmed(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Without a prefix, and without an exponent: "-1800", not "-1.8e+03";
// "-0.000026", not "-2.6e-05" (a decibel that small is as good as none).
std::string plain(double value, int digits) {
  char text[64];
  const int whole = value == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::abs(value)))) + 1;
  if (whole < 1 - 6) return "0";
  if (whole < 1) {
    std::snprintf(text, sizeof text, "%.*f", std::min(digits - whole, 6), value);
    return trimmed(text);
  }
  std::snprintf(text, sizeof text, "%.*g", std::clamp(std::max(digits, whole), 1, 30), value);
  return text;
}

std::string valueText(double value, const std::string& unit, int digits) {
  if (value == 0) return "0" + unit;
  return (takesPrefix(unit) ? prefixed(value, digits) : plain(value, digits)) + unit;
}

// A tick of a linear scale: as many decimals as its step needs, all ticks
// of an axis with the prefix of its largest value ("0.5ms", "1ms", "1.5ms").
std::string stepLabel(double value, double step, double largest, const std::string& unit) {
  if (std::abs(value) < step * 1e-6) return "0" + unit;
  // A ratio takes a prefix only where it runs into the tens of thousands.
  const bool prefix = takesPrefix(unit) || (unit.empty() && largest >= 1e4);
  const int e = prefix ? prefixExponent(largest) : 0;
  const double scale = std::pow(10.0, e);
  const int decimals =
      std::clamp(static_cast<int>(-std::floor(std::log10(step / scale) + 1e-9)), 0, 12);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value / scale);
  return trimmed(text) + (prefix ? prefixLetters(e) : "") + unit;
}

// About `count` steps of 1, 2 or 5 times a power of ten.
double niceStep(double span, int count) {
  const double raw = span / count, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

std::vector<Tick> linearTicks(double from, double to, int count, const std::string& unit) {
  const double step = niceStep(to - from, count);
  const double largest = std::max(std::abs(from), std::abs(to));
  std::vector<Tick> ticks;
  if (!std::isfinite(step) || !(step > largest * 1e-14)) return ticks;  // beyond double's digits
  const double first = std::ceil(from / step - 1e-9);
  // Counted, not stepped: a whole number of steps past 2^53 would not move.
  for (int k = 0; k <= 4 * count && (first + k) * step <= to + step * 1e-9; ++k)
    ticks.push_back({(first + k) * step, stepLabel((first + k) * step, step, largest, unit)});
  return ticks;
}

// Three decades or more: the decades labelled, their 2 ... 9 multiples as
// minor lines. Less: every multiple labelled (the layout thins them), and
// where even those are few, evenly spaced values as a linear scale has.
std::vector<Tick> logTicks(double from, double to, const std::string& unit) {
  std::vector<Tick> ticks;
  int decades = 0;
  for (int e = static_cast<int>(std::floor(std::log10(from))); std::pow(10.0, e) <= to; ++e)
    for (int m = 1; m < 10; ++m) {
      const double v = m * std::pow(10.0, e);
      if (v < from * (1 - 1e-9) || v > to * (1 + 1e-9)) continue;
      ticks.push_back({v, withUnit(v, unit)});
      decades += m == 1;
    }
  if (decades >= 3) {
    for (auto& t : ticks)
      if (std::abs(std::log10(t.value) - std::round(std::log10(t.value))) > 1e-9) t.label.clear();
    return ticks;
  }
  if (ticks.size() >= 4) return ticks;
  return linearTicks(from, to, 5, unit);
}

// A linear axis whose ends are whole steps around [low, high].
Axis roundedAxis(double low, double high, const std::string& title, const std::string& unit) {
  if (!(high > low)) low -= 1, high += 1;
  const double step = niceStep(high - low, 8);
  return axisOver(std::floor(low / step) * step, std::ceil(high / step) * step, false, title, unit);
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
  const char* axisTitle;
  const char* unit;
  std::vector<double> Curve::*values;
};

Picked pick(Quantity q) {
  switch (q) {
    case Quantity::phase:
      return {"Phase", "Phase [\u00B0]", "\u00B0", &Curve::phaseDeg};
    case Quantity::delay:
      return {"Group delay", "Group delay [s]", "s", &Curve::delayS};
    default:
      return {"Magnitude", "Magnitude [dB]", "dB", &Curve::magDb};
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
    plot.frequencyMarks.push_back({f, withUnit(f, "Hz")});
}

PlotModel stepPlot(const Response& r) {
  PlotModel plot;
  plot.title = "Step response (ideal)";
  const auto [low, high] = finiteRange({&r.step.value}, -1e300);
  const double end = r.step.seconds.empty() ? 1 : r.step.seconds.back();
  plot.x = axisOver(0, end > 0 ? end : 1, false, "Time [s]", "s");
  plot.y = roundedAxis(std::min(low, 0.0), std::max(high, 1.0), "Output [V/V]", "");
  plot.series.push_back({"ideal", r.step.seconds, r.step.value, false});
  return plot;
}

// The stop band of a band design is symmetric about the band's centre on a
// logarithmic scale: the band transform s -> (s^2 + w0^2) / (B s) gives
// f and w0^2 / f the same attenuation.
double mirrored(const Design& d, double f) { return d.lcorner * d.ucorner / f; }

std::optional<Requirement> bandRequirement(const Design& d, double fs, double att, double lo,
                                           double hi) {
  const double low = std::min(fs, mirrored(d, fs)), high = std::max(fs, mirrored(d, fs));
  const bool outside = fs < d.lcorner || fs > d.ucorner;
  // Only where the design can be asked for it: a band-pass attenuates
  // outside its corners, a band-stop between them.
  if (d.fclass == "bp" && outside) return Requirement{att, {{lo, low}, {high, hi}}};
  if (d.fclass == "bs" && !outside && fs != d.lcorner && fs != d.ucorner)
    return Requirement{att, {{low, high}}};
  return std::nullopt;
}

}  // namespace

std::string engineering(double value) { return prefixed(value, 3); }

std::string withUnit(double value, const std::string& unit) { return valueText(value, unit, 3); }

Axis axisOver(double from, double to, bool logarithmic, const std::string& title,
              const std::string& unit) {
  if (from > to) std::swap(from, to);
  if (logarithmic && !(from > 0)) from = to / 10;
  if (!(to > from)) to = logarithmic ? from * 10 : from + 1;
  Axis axis{from, to, logarithmic, title, {}, unit};
  axis.ticks = logarithmic ? logTicks(from, to, unit) : linearTicks(from, to, 8, unit);
  return axis;
}

double axisFraction(const Axis& a, double v) {
  if (a.logarithmic) return std::log(v / a.from) / std::log(a.to / a.from);
  return (v - a.from) / (a.to - a.from);
}

double axisValue(const Axis& a, double fraction) {
  if (a.logarithmic) return a.from * std::pow(a.to / a.from, fraction);
  return a.from + fraction * (a.to - a.from);
}

PlotModel zoomed(const PlotModel& plot, double xFrom, double xTo, double yFrom, double yTo) {
  PlotModel view = plot;
  view.x = axisOver(xFrom, xTo, plot.x.logarithmic, plot.x.title, plot.x.unit);
  view.y = axisOver(yFrom, yTo, plot.y.logarithmic, plot.y.title, plot.y.unit);
  return view;
}

std::vector<Reading> readingsAt(const PlotModel& plot, double x) {
  std::vector<Reading> readings;
  const auto position = [&](double v) { return plot.x.logarithmic ? std::log(v) : v; };
  for (const auto& s : plot.series) {
    const auto above = std::lower_bound(s.x.begin(), s.x.end(), x);
    if (above == s.x.end() || (above == s.x.begin() && *above != x)) continue;
    const auto i = static_cast<std::size_t>(above - s.x.begin());
    double value = s.y[i];
    if (*above != x) {
      const double t =
          (position(x) - position(s.x[i - 1])) / (position(s.x[i]) - position(s.x[i - 1]));
      value = s.y[i - 1] + t * (s.y[i] - s.y[i - 1]);
    }
    if (std::isfinite(value)) readings.push_back({s.label, value});
  }
  return readings;
}

std::string readoutAt(const PlotModel& plot, double x) {
  std::string text = (plot.x.unit == "Hz" ? "f = " : "t = ") + valueText(x, plot.x.unit, 4);
  for (const auto& r : readingsAt(plot, x))
    text += "   " + r.label + " " + valueText(r.value, plot.y.unit, 4);
  return text;
}

std::optional<Requirement> requirementOf(const DesignRequest& request, const Design& d,
                                         const Grid& grid) {
  const auto fs = cEEn(request.fs), att = cEEn(request.att);
  if (!fs || !att || !(*fs > 0) || !std::isfinite(*att) || !std::isfinite(*fs)) return std::nullopt;
  const double lo = std::min(grid.fromHz, grid.toHz), hi = std::max(grid.fromHz, grid.toHz);
  if (d.fclass == "lp") return Requirement{*att, {{*fs, hi}}};
  if (d.fclass == "hp") return Requirement{*att, {{lo, *fs}}};
  return bandRequirement(d, *fs, *att, lo, hi);
}

PlotModel plotOf(const Response& r, const Design& d, Quantity q,
                 const std::optional<Requirement>& requirement) {
  if (q == Quantity::step) return stepPlot(r);
  const Picked p = pick(q);
  PlotModel plot;
  plot.title = p.title;
  const double from = r.hz.empty() ? 1 : r.hz.front(), to = r.hz.empty() ? 10 : r.hz.back();
  plot.x = axisOver(from, to, true, "Frequency [Hz]", "Hz");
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
  plot.y = roundedAxis(low, high, p.axisTitle, p.unit);
  addFrequencyMarks(plot, d);
  if (magnitude) plot.requirement = requirement;
  return plot;
}

}  // namespace korvelin::response
