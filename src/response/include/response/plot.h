#pragma once
// What a response plot shows, independent of where it is drawn (the window's
// device context, an SVG file): curves, axes with their ticks and labels,
// and marks for the design frequencies and the stop-band requirement.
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
};

// The stop-band requirement: attenuation at least `attDb` from `fromHz` to `toHz`.
struct Requirement {
  double fromHz = 0, toHz = 0, attDb = 0;
};

struct PlotModel {
  std::string title;
  Axis x, y;
  std::vector<Series> series;
  std::vector<Tick> frequencyMarks;  // cutoff or corners, stop-band frequency
  std::optional<Requirement> requirement;
};

// What the request asks of the stop band, for the magnitude plot; none when
// its stop-band frequency or attenuation cannot be read.
std::optional<Requirement> requirementOf(const DesignRequest& request, const Design& design,
                                         const Grid& grid);

// One quantity of a response as a plot, with the design's marks.
PlotModel plotOf(const Response& response, const Design& design, Quantity quantity,
                const std::optional<Requirement>& requirement);

// 1500 -> "1.5k", 2e-6 -> "2µ": the value with an SI prefix, up to three
// significant digits.
std::string engineering(double value);

// Position of a value on an axis, 0 at `from`, 1 at `to`.
double axisFraction(const Axis& axis, double value);

// The magnitude plot as a self-contained SVG document.
std::string svgDocument(const PlotModel& plot, int width = 900, int height = 560);

// Columns: frequency (Hz), ideal and circuit magnitude (dB), ideal and
// circuit phase (deg), ideal group delay (s); the circuit columns are empty
// when the design has no circuit.
std::string csvTable(const Response& response);

}  // namespace korvelin::response
