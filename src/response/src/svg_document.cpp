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

// Text is 12 px: about 7 px a character, 15 px a line.
constexpr double kCharacter = 7, kLine = 15;

double textWidth(const std::string& s) {
  double characters = 0;
  for (unsigned char c : s) characters += (c & 0xC0) != 0x80;  // UTF-8: count code points
  return kCharacter * characters;
}

std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// A laid-out text at its box: the baseline a little above the box's bottom.
void text(std::ostream& out, const PlacedText& t, const char* fill = "black") {
  out << "<text x=\"" << t.box.left << "\" y=\"" << t.box.bottom() - 4
      << "\" font-size=\"12\" fill=\"" << fill << "\">" << escape(t.text) << "</text>\n";
}

void line(std::ostream& out, double x1, double y1, double x2, double y2, const char* style) {
  out << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\" "
      << style << "/>\n";
}

void rect(std::ostream& out, const Box& b, const char* style) {
  out << "<rect x=\"" << b.left << "\" y=\"" << b.top << "\" width=\"" << b.width << "\" height=\""
      << b.height << "\" " << style << "/>\n";
}

void grid(std::ostream& out, const PlotModel& p, const PlotLayout& l) {
  const Box& f = l.frame;
  for (const auto& t : p.x.ticks) {
    if (t.value < p.x.from || t.value > p.x.to) continue;
    const double x = frameX(l, p.x, t.value);
    line(out, x, f.top, x, f.bottom(),
         t.label.empty() ? "stroke=\"#eeeeee\"" : "stroke=\"#cccccc\"");
  }
  for (const auto& t : p.y.ticks) {
    if (t.value < p.y.from || t.value > p.y.to) continue;
    const double y = frameY(l, p.y, t.value);
    line(out, f.left, y, f.right(), y, "stroke=\"#cccccc\"");
  }
  for (const auto* labels : {&l.xTicks, &l.yTicks})
    for (const auto& t : *labels) text(out, t);
  text(out, l.xTitle);
  // The y title reads upwards: turned about its box's centre.
  const Box& b = l.yTitle.box;
  const double cx = b.left + b.width / 2, cy = b.top + b.height / 2;
  out << "<text x=\"" << cx << "\" y=\"" << cy + 4 << "\" font-size=\"12\" text-anchor=\"middle\" "
      << "transform=\"rotate(-90 " << cx << " " << cy << ")\">" << escape(l.yTitle.text)
      << "</text>\n";
}

void marks(std::ostream& out, const PlotModel& p, const PlotLayout& l) {
  const Box& f = l.frame;
  for (const auto& m : p.frequencyMarks) {
    if (m.value < p.x.from || m.value > p.x.to) continue;
    const double x = frameX(l, p.x, m.value);
    line(out, x, f.top, x, f.bottom(), "stroke=\"#2a8a2a\" stroke-dasharray=\"2,3\"");
  }
  // The labels on white: a merged one sits between its dashed lines.
  for (const auto& t : l.marks) {
    rect(out, t.box, "fill=\"white\"");
    text(out, t, "#2a8a2a");
  }
  if (!p.requirement) return;
  const auto& r = *p.requirement;
  const double y = frameY(l, p.y, -r.attDb);
  if (y < f.top || y > f.bottom()) return;
  for (const auto& span : r.spans) {
    if (span.toHz <= p.x.from || span.fromHz >= p.x.to) continue;
    const double x1 = frameX(l, p.x, std::max(span.fromHz, p.x.from)),
                 x2 = frameX(l, p.x, std::min(span.toHz, p.x.to));
    rect(out, {x1, f.top, std::max(x2 - x1, 0.0), y - f.top},
         "fill=\"#c00000\" fill-opacity=\"0.08\"");
    line(out, x1, y, x2, y, "stroke=\"#c00000\" stroke-width=\"1.5\"");
  }
  for (const auto& t : l.requirements) text(out, t, "#c00000");
}

std::string dashOf(const Series& s, std::size_t k) {
  if (!s.dashed) return "";
  return std::string(" stroke-dasharray=\"") + kDashes[k % kStyles] + "\"";
}

void spreadBands(std::ostream& out, const PlotModel& p, const PlotLayout& l) {
  if (!p.spread) return;
  const auto& b = *p.spread;
  const std::pair<const std::vector<double>*, const std::vector<double>*> bands[] = {
      {&b.lowest, &b.highest}, {&b.p5, &b.p95}};
  for (const auto& [low, high] : bands) {
    out << "<polygon clip-path=\"url(#frame)\" fill=\"" << kColours[1]
        << "\" fill-opacity=\"0.15\" stroke=\"none\" points=\"";
    for (const auto& [x, y] : bandOutline(l, p, b.x, *low, *high)) out << x << "," << y << " ";
    out << "\"/>\n";
  }
}

void curves(std::ostream& out, const PlotModel& p, const PlotLayout& l) {
  const Box& f = l.frame;
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const auto& s = p.series[k];
    out << "<polyline fill=\"none\" clip-path=\"url(#frame)\" stroke=\"" << kColours[k % kStyles]
        << "\" stroke-width=\"" << (s.dashed ? 1.5 : 3) << "\"" << dashOf(s, k) << " points=\"";
    for (std::size_t i = 0; i < s.x.size(); ++i) {
      if (!std::isfinite(s.y[i])) continue;
      const double x = std::clamp(frameX(l, p.x, s.x[i]), f.left - 5, f.right() + 5);
      const double y = std::clamp(frameY(l, p.y, s.y[i]), f.top - 5, f.bottom() + 5);
      out << x << "," << y << " ";
    }
    out << "\"/>\n";
  }
}

// The legend on white, so that the curves beneath do not cross the labels.
void legend(std::ostream& out, const PlotModel& p, const PlotLayout& l) {
  rect(out, l.legend, "fill=\"white\" stroke=\"#cccccc\"");
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const auto& s = p.series[k];
    const double lx = l.legend.left + 4,
                 ly = l.legend.top + 2 + 1.2 * kLine * (static_cast<double>(k) + 0.5);
    line(out, lx, ly, lx + 1.8 * kLine, ly,
         (std::string("stroke=\"") + kColours[k % kStyles] + "\" stroke-width=\"2\"" + dashOf(s, k))
             .c_str());
    text(out, {s.label, {lx + 2.2 * kLine, ly - kLine / 2, textWidth(s.label), kLine}});
  }
}

}  // namespace

std::string svgDocument(const PlotModel& p, int width, int height) {
  const PlotLayout l = layOut(p, width, height, {textWidth, kLine}, true);
  const Box& f = l.frame;
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<clipPath id=\"frame\"><rect x=\"" << f.left << "\" y=\"" << f.top << "\" width=\""
      << f.width << "\" height=\"" << f.height << "\"/></clipPath>\n";
  text(out, *l.title);
  grid(out, p, l);
  marks(out, p, l);
  spreadBands(out, p, l);
  curves(out, p, l);
  legend(out, p, l);
  rect(out, f, "fill=\"none\" stroke=\"black\"");
  out << "</svg>\n";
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
