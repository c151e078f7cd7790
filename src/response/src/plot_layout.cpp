// Where a plot's texts go in a drawing of a given size, from the widths the
// drawing measures: the frame leaves room for the widest tick label beside
// the axis title, tick labels that would touch are thinned, close marks share
// one label, and the legend takes a corner clear of the marks.
#include <algorithm>
#include <cmath>

#include "response/plot.h"

namespace korvelin::response {
namespace {

// Space kept around a text, in line heights.
constexpr double kGap = 0.3;

Box around(const Box& b, double dx, double dy) {
  return {b.left - dx, b.top - dy, b.width + 2 * dx, b.height + 2 * dy};
}

// Moves a box sideways into [low, high] where it fits.
Box within(Box b, double low, double high) {
  if (b.right() > high) b.left = high - b.width;
  if (b.left < low) b.left = low;
  return b;
}

bool isDecade(const Axis& a, double v) {
  return a.logarithmic && std::abs(std::log10(v) - std::round(std::log10(v))) < 1e-9;
}

// Labels placed in order of importance; one that would come closer than
// `spacing` to a kept one is left out.
std::vector<PlacedText> thinned(std::vector<std::pair<int, PlacedText>> candidates,
                                double spacing) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PlacedText> kept;
  for (auto& [rank, label] : candidates) {
    const Box wide = around(label.box, spacing, spacing / 3);
    if (std::none_of(kept.begin(), kept.end(), [&](const auto& k) { return k.box.overlaps(wide); }))
      kept.push_back(std::move(label));
  }
  return kept;
}

// The labels of an axis's ticks in view, each with the box `place` gives it
// for its text's width and its place in the frame.
template <typename Place>
std::vector<PlacedText> tickLabels(const Axis& a, const Measure& m, double spacing, Place place) {
  std::vector<std::pair<int, PlacedText>> candidates;
  for (const auto& t : a.ticks) {
    if (t.label.empty() || t.value < a.from || t.value > a.to) continue;
    candidates.push_back(
        {isDecade(a, t.value) ? 0 : 1, {t.label, place(m.width(t.label), t.value)}});
  }
  return thinned(std::move(candidates), spacing);
}

// Under the frame, centred on the tick; moved in where it would leave the
// drawing or reach under the y tick labels at the frame's corner.
std::vector<PlacedText> xTickLabels(const PlotModel& p, const PlotLayout& l, double width,
                                    const Measure& m) {
  return tickLabels(p.x, m, m.lineHeight / 2, [&](double w, double v) {
    const double x = frameX(l, p.x, v);
    return within({x - w / 2, l.frame.bottom() + kGap * m.lineHeight, w, m.lineHeight},
                  l.frame.left, width);
  });
}

// Left of the frame, ending a gap before it, centred on the grid line.
std::vector<PlacedText> yTickLabels(const PlotModel& p, const PlotLayout& l, double height,
                                    const Measure& m) {
  return tickLabels(p.y, m, m.lineHeight / 6, [&](double w, double v) {
    const double y = frameY(l, p.y, v);
    Box box{l.frame.left - kGap * m.lineHeight - w, y - m.lineHeight / 2, w, m.lineHeight};
    box.top = std::clamp(box.top, 0.0, height - box.height);
    return box;
  });
}

// "1k" of "1kHz": the number of a mark's label, for a merged label.
std::string numberOf(const std::string& label, const std::string& unit) {
  if (label.size() >= unit.size() &&
      label.compare(label.size() - unit.size(), unit.size(), unit) == 0)
    return label.substr(0, label.size() - unit.size());
  return label;
}

struct MarkGroup {
  std::vector<Tick> marks;  // by frequency
  std::string text(const std::string& unit) const {
    if (marks.size() == 1) return marks[0].label;
    return numberOf(marks.front().label, unit) + "\u2013" + marks.back().label;
  }
};

// A single mark's label starts just right of its line; a merged one is
// centred on its marks; both stay inside the frame.
PlacedText markLabel(const MarkGroup& g, const PlotModel& p, const PlotLayout& l,
                     const Measure& m) {
  const std::string text = g.text(p.x.unit);
  const double w = m.width(text), first = frameX(l, p.x, g.marks.front().value),
               last = frameX(l, p.x, g.marks.back().value);
  const double left = g.marks.size() == 1 ? first + 3 : (first + last - w) / 2;
  return {text,
          within({left, l.frame.top + 2, w, m.lineHeight}, l.frame.left + 2, l.frame.right() - 2)};
}

std::vector<PlacedText> markLabels(const PlotModel& p, const PlotLayout& l, const Measure& m) {
  std::vector<MarkGroup> groups;
  std::vector<Tick> marks;
  for (const auto& t : p.frequencyMarks)
    if (t.value >= p.x.from && t.value <= p.x.to) marks.push_back(t);
  std::sort(marks.begin(), marks.end(),
            [](const Tick& a, const Tick& b) { return a.value < b.value; });
  for (const auto& t : marks) groups.push_back({{t}});
  // Neighbours whose labels would touch share one, until none touch.
  for (std::size_t i = 0; i + 1 < groups.size();) {
    const Box a = markLabel(groups[i], p, l, m).box, b = markLabel(groups[i + 1], p, l, m).box;
    if (!around(a, m.lineHeight / 3, 0).overlaps(b)) {
      ++i;
      continue;
    }
    groups[i].marks.insert(groups[i].marks.end(), groups[i + 1].marks.begin(),
                           groups[i + 1].marks.end());
    groups.erase(groups.begin() + static_cast<long>(i) + 1);
    i = 0;
  }
  std::vector<PlacedText> labels;
  for (const auto& g : groups) labels.push_back(markLabel(g, p, l, m));
  return labels;
}

// Inside a wide span, else centred on a narrow one; above its line, or
// below it where a mark label is in the way.
std::vector<PlacedText> requirementLabels(const PlotModel& p, const PlotLayout& l,
                                          const Measure& m) {
  std::vector<PlacedText> labels;
  if (!p.requirement) return labels;
  const auto& q = *p.requirement;
  const double fraction = axisFraction(p.y, -q.attDb);
  if (!(fraction >= 0 && fraction <= 1)) return labels;
  const double y = frameY(l, p.y, -q.attDb);
  const std::string text = "stop band " + withUnit(-q.attDb, "dB");
  const double w = m.width(text);
  const auto hits = [](const Box& box, const std::vector<PlacedText>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const PlacedText& o) { return o.box.overlaps(box); });
  };
  for (const auto& span : q.spans) {
    if (span.toHz <= p.x.from || span.fromHz >= p.x.to) continue;
    const double x1 = frameX(l, p.x, std::max(span.fromHz, p.x.from)),
                 x2 = frameX(l, p.x, std::min(span.toHz, p.x.to));
    const double left = x2 - x1 > w + 6 ? x1 + 3 : (x1 + x2 - w) / 2;
    Box box = within({left, y - m.lineHeight - 1, w, m.lineHeight}, l.frame.left + 2,
                     l.frame.right() - 2);
    if (hits(box, l.marks)) box.top = y + 2;
    if (!hits(box, l.marks) && !hits(around(box, m.lineHeight / 3, 0), labels))
      labels.push_back({text, box});
  }
  return labels;
}

// How much a legend at `box` would hide: any mark (its line or label) far
// outweighs the curve points under it.
double hidden(const Box& box, const PlotModel& p, const PlotLayout& l) {
  double cost = 0;
  for (const auto& t : p.frequencyMarks) {
    const double x = frameX(l, p.x, t.value);
    if (t.value >= p.x.from && t.value <= p.x.to && x >= box.left - 3 && x <= box.right() + 3)
      cost += 1e6;
  }
  for (const auto* labels : {&l.marks, &l.requirements})
    for (const auto& label : *labels)
      if (label.box.overlaps(box)) cost += 1e6;
  for (const auto& s : p.series)
    for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
      const double x = frameX(l, p.x, s.x[i]), y = frameY(l, p.y, s.y[i]);
      cost += x >= box.left && x <= box.right() && y >= box.top && y <= box.bottom();
    }
  return cost;
}

Box legendBox(const PlotModel& p, const PlotLayout& l, const Measure& m) {
  double longest = 0;
  for (const auto& s : p.series) longest = std::max(longest, m.width(s.label));
  const double w = longest + 3 * m.lineHeight,
               h = 1.2 * m.lineHeight * static_cast<double>(p.series.size()) + 4;
  const Box& f = l.frame;
  const double inset = 4, belowMarks = f.top + m.lineHeight + 6;
  const double right = f.right() - w - inset, left = f.left + inset,
               bottom = f.bottom() - h - inset;
  const Box corners[] = {{right, f.top + inset, w, h},
                         {right, belowMarks, w, h},
                         {left, belowMarks, w, h},
                         {right, bottom, w, h},
                         {left, bottom, w, h}};
  Box best = corners[0];
  double least = INFINITY;
  for (const auto& c : corners)
    if (const double cost = hidden(c, p, l); cost < least) least = cost, best = c;
  return best;
}

double widestLabel(const Axis& a, const Measure& m) {
  double widest = 0;
  for (const auto& t : a.ticks)
    if (!t.label.empty()) widest = std::max(widest, m.width(t.label));
  return widest;
}

}  // namespace

bool Box::overlaps(const Box& o) const {
  return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
}

double frameX(const PlotLayout& l, const Axis& a, double v) {
  return l.frame.left + l.frame.width * axisFraction(a, v);
}

double frameY(const PlotLayout& l, const Axis& a, double v) {
  return l.frame.top + l.frame.height * (1 - axisFraction(a, v));
}

PlotLayout layOut(const PlotModel& p, double width, double height, const Measure& m,
                  bool withTitle) {
  const double line = m.lineHeight, gap = kGap * line;
  PlotLayout l;
  double top = line / 2 + gap;
  if (withTitle) {
    const double w = m.width(p.title);
    l.title = PlacedText{p.title, {(width - w) / 2, gap, w, line}};
    top = l.title->box.bottom() + line / 2;
  }
  // Left to right: the upright axis title, the widest tick label, the frame.
  const double left = gap + line + gap + widestLabel(p.y, m) + gap;
  const double bottom = height - gap - line - gap - line - gap;
  l.frame = {left, top, std::max(width - left - 1.5 * line, 10.0), std::max(bottom - top, 10.0)};
  const double xTitle = m.width(p.x.title), yTitle = m.width(p.y.title);
  l.xTitle = {p.x.title,
              {l.frame.left + (l.frame.width - xTitle) / 2, height - gap - line, xTitle, line}};
  l.yTitle = {p.y.title, {gap, l.frame.top + (l.frame.height - yTitle) / 2, line, yTitle}};
  l.xTicks = xTickLabels(p, l, width, m);
  l.yTicks = yTickLabels(p, l, height, m);
  l.marks = markLabels(p, l, m);
  l.requirements = requirementLabels(p, l, m);
  l.legend = legendBox(p, l, m);
  return l;
}

std::vector<std::pair<double, double>> bandOutline(const PlotLayout& l, const PlotModel& p,
                                                   const std::vector<double>& x,
                                                   const std::vector<double>& low,
                                                   const std::vector<double>& high) {
  const Box& f = l.frame;
  const auto point = [&](std::size_t i, double y) {
    return std::pair{std::clamp(frameX(l, p.x, x[i]), f.left - 5, f.right() + 5),
                     std::clamp(frameY(l, p.y, y), f.top - 5, f.bottom() + 5)};
  };
  std::vector<std::pair<double, double>> outline;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::isfinite(low[i]) && std::isfinite(high[i])) outline.push_back(point(i, high[i]));
  for (std::size_t i = x.size(); i-- > 0;)
    if (std::isfinite(low[i]) && std::isfinite(high[i])) outline.push_back(point(i, low[i]));
  return outline;
}

}  // namespace korvelin::response
