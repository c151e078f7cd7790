#pragma once
// What a response plot shows, independent of where it is drawn (the window's
// device context, an SVG file): curves, axes with their ticks and labels,
// and marks for the design frequencies and the stop-band requirement; and
// where its texts go, so that no two of them overlap wherever it is drawn.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "response/response.h"

namespace korvelin::response {

enum class Quantity { magnitude, phase, delay, step };

struct Series {
  // "ideal", "circuit", and with the op-amp comparison "circuit, ideal
  // op-amp" and "without pre-distortion"; every curve but the ideal dashed.
  std::string label;
  std::vector<double> x, y;
  bool dashed = false;
};

struct Tick {
  double value = 0;
  std::string label;  // empty for a minor grid line
};

struct Axis {
  double from = 0, to = 1;
  bool logarithmic = false;
  std::string title;
  std::vector<Tick> ticks;
  std::string unit;  // "Hz", "dB", "°", "s"; empty for a ratio
};

// A stretch of frequencies the requirement covers.
struct Span {
  double fromHz = 0, toHz = 0;
};

// The stop-band requirement: attenuation at least `attDb` across every span
// (a band-pass has one on each side of its pass band).
struct Requirement {
  double attDb = 0;
  std::vector<Span> spans;
};

// The spread part tolerances give the circuit's magnitude, drawn as shaded
// bands behind the curves: the extremes lightly, 5 % to 95 % darker; every
// list index for index with `x`.
struct SpreadBand {
  std::vector<double> x, p5, p95, lowest, highest;
};

struct PlotModel {
  std::string title;
  Axis x, y;
  std::vector<Series> series;
  std::vector<Tick> frequencyMarks;  // cutoff or corners, stop-band frequency
  std::optional<Requirement> requirement;
  std::optional<SpreadBand> spread;  // the magnitude plot's, when one was computed
};



// What the request asks of the stop band, for the magnitude plot; none when
// its stop-band frequency or attenuation cannot be read.
std::optional<Requirement> requirementOf(const DesignRequest& request, const Design& design,
                                         const Grid& grid);

// One quantity of a response as a plot, with the design's marks.
PlotModel plotOf(const Response& response, const Design& design, Quantity quantity,
                 const std::optional<Requirement>& requirement);

// The same plot seen through a window on its data: the axes span exactly
// [xFrom, xTo] x [yFrom, yTo] (in either order) with ticks made for that span.
PlotModel zoomed(const PlotModel& plot, double xFrom, double xTo, double yFrom, double yTo);

// An axis over exactly [from, to] with ticks labelled for that span.
Axis axisOver(double from, double to, bool logarithmic, const std::string& title,
              const std::string& unit);

// 1500 -> "1.5k", 2e-6 -> "2µ", 999.9999 -> "1k": the value with an SI
// prefix, up to three significant digits.
std::string engineering(double value);

// A value with its unit as the plot and the stage table write it: "1kHz",
// "3ms", "-40dB", "-90°" (decibels and degrees take no prefix).
std::string withUnit(double value, const std::string& unit);

// Position of a value on an axis, 0 at `from`, 1 at `to`, and back.
double axisFraction(const Axis& axis, double value);
double axisValue(const Axis& axis, double fraction);

// Every shown curve's value at `x`, interpolated between its points (on the
// logarithmic axis in log x); none for a curve that does not reach x.
struct Reading {
  std::string label;
  double value = 0;
};
std::vector<Reading> readingsAt(const PlotModel& plot, double x);
// "f = 1.2kHz   ideal -3.01dB   circuit -3.05dB" (or "t = 3ms ...").
std::string readoutAt(const PlotModel& plot, double x);

// ---- Where the texts go ----------------------------------------------------

struct Box {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool overlaps(const Box& other) const;
};

struct PlacedText {
  std::string text;
  Box box;  // the text's extent; the y title's box is that of the text turned upright
};

// How wide a text is drawn and how tall a line is, in the drawing's units.
struct Measure {
  std::function<double(const std::string&)> width;
  double lineHeight = 14;
};

struct PlotLayout {
  Box frame;   // where the curves go
  Box legend;  // a corner of the frame, clear of the marks where one is
  std::optional<PlacedText> title;
  PlacedText xTitle, yTitle;
  // Tick labels that fit (a label that would touch a kept one is left out,
  // the decades kept first); mark labels merged where they would touch.
  std::vector<PlacedText> xTicks, yTicks, marks;
  // "stop band -60dB" over each stop-band span in view, clear of the mark
  // labels; a second that would touch the first is left out.
  std::vector<PlacedText> requirements;
};

// The plot laid out in a `width` x `height` drawing; with `withTitle` the
// plot's title on top.
PlotLayout layOut(const PlotModel& plot, double width, double height, const Measure& measure,
                  bool withTitle);

// Where a drawing puts a value within a layout's frame.
double frameX(const PlotLayout& layout, const Axis& axis, double value);
double frameY(const PlotLayout& layout, const Axis& axis, double value);

// The outline of the band between `low` and `high` (index for index with
// `x`) in a drawing's units, clamped a little beyond the frame: along the
// top from left to right, back along the bottom; points whose values are not
// finite are left out.
std::vector<std::pair<double, double>> bandOutline(const PlotLayout& layout, const PlotModel& plot,
                                                   const std::vector<double>& x,
                                                   const std::vector<double>& low,
                                                   const std::vector<double>& high);

// The plot as a self-contained SVG document.
std::string svgDocument(const PlotModel& plot, int width = 900, int height = 560);

// Columns: frequency (Hz), ideal and circuit magnitude (dB), ideal and
// circuit phase (deg), ideal group delay (s); the circuit columns are empty
// when the design has no circuit.
std::string csvTable(const Response& response);

}  // namespace korvelin::response
