// A small SVG writer for the response plots: frame, grid, tick labels,
// curves clipped to the frame, marks and a legend.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "response/plot.h"

namespace korvelin::response {
namespace {

// The ideal, the circuit, the circuit with ideal op-amps, the design
// without pre-distortion; each comparison curve with a dash of its own.
constexpr const char* kColours[] = {"#1f5fbf", "#d0501a", "#5a5a5a", "#8e3fae"};
constexpr const char* kDashes[] = {"", "7,4", "2,3", "10,3,2,3"};
constexpr std::size_t kStyles = std::size(kColours);
// Legend text is 12 px: about 7 px a character.
constexpr double kLegendCharacter = 7;

struct Frame {
  double left, top, width, height;
  double x(const Axis& a, double v) const { return left + width * axisFraction(a, v); }
  double y(const Axis& a, double v) const { return top + height * (1 - axisFraction(a, v)); }
};

std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

void text(std::ostream& out, double x, double y, const std::string& s, const char* anchor,
          int size = 12) {
  out << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size
      << "\" text-anchor=\"" << anchor << "\">" << escape(s) << "</text>\n";
}

void line(std::ostream& out, double x1, double y1, double x2, double y2, const char* style) {
  out << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2
      << "\" " << style << "/>\n";
}

void grid(std::ostream& out, const PlotModel& p, const Frame& f) {
  for (const auto& t : p.x.ticks) {
    const double x = f.x(p.x, t.value);
    line(out, x, f.top, x, f.top + f.height,
         t.label.empty() ? "stroke=\"#eeeeee\"" : "stroke=\"#cccccc\"");
    if (!t.label.empty()) text(out, x, f.top + f.height + 18, t.label, "middle");
  }
  for (const auto& t : p.y.ticks) {
    const double y = f.y(p.y, t.value);
    line(out, f.left, y, f.left + f.width, y, "stroke=\"#cccccc\"");
    text(out, f.left - 6, y + 4, t.label, "end");
  }
  text(out, f.left + f.width / 2, f.top + f.height + 40, p.x.title, "middle", 13);
  out << "<text x=\"18\" y=\"" << f.top + f.height / 2 << "\" font-size=\"13\" "
      << "text-anchor=\"middle\" transform=\"rotate(-90 18 " << f.top + f.height / 2 << ")\">"
      << escape(p.y.title) << "</text>\n";
}

void marks(std::ostream& out, const PlotModel& p, const Frame& f) {
  for (const auto& m : p.frequencyMarks) {
    if (m.value < p.x.from || m.value > p.x.to) continue;
    const double x = f.x(p.x, m.value);
    line(out, x, f.top, x, f.top + f.height, "stroke=\"#2a8a2a\" stroke-dasharray=\"2,3\"");
    text(out, x + 3, f.top + 14, m.label, "start", 11);
  }
  if (!p.requirement) return;
  const auto& r = *p.requirement;
  const double y = f.y(p.y, -r.attDb);
  if (y < f.top || y > f.top + f.height) return;
  const double x1 = f.x(p.x, std::max(r.fromHz, p.x.from)), x2 = f.x(p.x, std::min(r.toHz, p.x.to));
  out << "<rect x=\"" << x1 << "\" y=\"" << f.top << "\" width=\"" << std::max(x2 - x1, 0.0)
      << "\" height=\"" << y - f.top << "\" fill=\"#c00000\" fill-opacity=\"0.08\"/>\n";
  line(out, x1, y, x2, y, "stroke=\"#c00000\" stroke-width=\"1.5\"");
  text(out, x1 + 3, y - 4, "stop band: " + engineering(-r.attDb) + " dB", "start", 11);
}

std::string dashOf(const Series& s, std::size_t k) {
  if (!s.dashed) return "";
  return std::string(" stroke-dasharray=\"") + kDashes[k % kStyles] + "\"";
}

void curves(std::ostream& out, const PlotModel& p, const Frame& f) {
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const auto& s = p.series[k];
    out << "<polyline fill=\"none\" clip-path=\"url(#frame)\" stroke=\"" << kColours[k % kStyles]
        << "\" stroke-width=\"" << (s.dashed ? 1.5 : 3) << "\"" << dashOf(s, k) << " points=\"";
    for (std::size_t i = 0; i < s.x.size(); ++i) {
      if (!std::isfinite(s.y[i])) continue;
      const double y = std::clamp(f.y(p.y, s.y[i]), f.top - 5, f.top + f.height + 5);
      out << f.x(p.x, s.x[i]) << "," << y << " ";
    }
    out << "\"/>\n";
  }
}

// The legend in the frame's top right corner, on white so that the curves
// beneath do not cross the labels.
void legend(std::ostream& out, const PlotModel& p, const Frame& f) {
  std::size_t longest = 0;
  for (const auto& s : p.series) longest = std::max(longest, s.label.size());
  const double width = 46 + kLegendCharacter * static_cast<double>(longest);
  const double lx = f.left + f.width - width;
  out << "<rect x=\"" << lx - 6 << "\" y=\"" << f.top + 8 << "\" width=\"" << width
      << "\" height=\"" << 18.0 * static_cast<double>(p.series.size()) + 6
      << "\" fill=\"white\" stroke=\"#cccccc\"/>\n";
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const auto& s = p.series[k];
    const double ly = f.top + 20 + 18.0 * static_cast<double>(k);
    line(out, lx, ly, lx + 30, ly,
         (std::string("stroke=\"") + kColours[k % kStyles] + "\" stroke-width=\"2\"" + dashOf(s, k))
             .c_str());
    text(out, lx + 36, ly + 4, s.label, "start");
  }
}

}  // namespace

std::string svgDocument(const PlotModel& p, int width, int height) {
  const Frame f{70, 40, width - 100.0, height - 100.0};
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<clipPath id=\"frame\"><rect x=\"" << f.left << "\" y=\"" << f.top << "\" width=\""
      << f.width << "\" height=\"" << f.height << "\"/></clipPath>\n";
  text(out, width / 2.0, 24, p.title, "middle", 15);
  grid(out, p, f);
  marks(out, p, f);
  curves(out, p, f);
  legend(out, p, f);
  out << "<rect x=\"" << f.left << "\" y=\"" << f.top << "\" width=\"" << f.width
      << "\" height=\"" << f.height << "\" fill=\"none\" stroke=\"black\"/>\n</svg>\n";
  return out.str();
}

std::string csvTable(const Response& r) {
  std::ostringstream out;
  out.precision(10);
  out << "frequency_hz,ideal_db,circuit_db,ideal_phase_deg,circuit_phase_deg,ideal_group_delay_s\n";
  const bool circuit = r.circuit.magDb.size() == r.hz.size();
  for (std::size_t i = 0; i < r.hz.size(); ++i) {
    out << r.hz[i] << "," << r.ideal.magDb[i] << ",";
    if (circuit) out << r.circuit.magDb[i];
    out << "," << r.ideal.phaseDeg[i] << ",";
    if (circuit) out << r.circuit.phaseDeg[i];
    out << "," << r.ideal.delayS[i] << "\n";
  }
  return out.str();
}

}  // namespace korvelin::response
