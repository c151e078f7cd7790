// Draws a response plot with the window toolkit's device context (frame,
// grid, tick labels, marks, curves clipped to the frame, legend), laid out
// by the response library, and follows the mouse: read-out, zoom, reset.
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "wxFrontend/PlotCanvas.h"

namespace korvelin {
namespace {

using response::PlotLayout;
using response::PlotModel;

// Colours shared by the drawing functions: kMark for the frequency marks and their labels,
// kRequirement for the attenuation line and its labels, kGrid for labelled grid lines and box
// borders, kMinorGrid for unlabelled ticks, and kCursor for the pointer line, the drag rectangle
// and the hint under the plot.
const wxColour kMark(42, 138, 42), kRequirement(192, 0, 0), kGrid(215, 215, 215),
    kMinorGrid(238, 238, 238), kCursor(120, 120, 120);
// A drag shorter than this many pixels along an axis leaves that axis alone.
constexpr int kLeastDrag = 5;
// One wheel notch shows this much less (or more) of the x axis.
constexpr double kWheelZoom = 1.25;

// The pen of the k-th curve: the ideal wide and solid; the circuit, the
// circuit with ideal op-amps and the design without pre-distortion thin,
// each in a colour and dash of its own.
wxPen curvePen(std::size_t k, bool dashed) {
  static const wxColour colours[] = {{31, 95, 191}, {208, 80, 26}, {90, 90, 90}, {142, 63, 174}};
  constexpr wxPenStyle dashes[] = {wxPENSTYLE_SOLID, wxPENSTYLE_LONG_DASH, wxPENSTYLE_DOT,
                                   wxPENSTYLE_DOT_DASH};
  // The pens repeat every four curves. For example, k = 5 gives style 1: the second colour, with a
  // long dash when dashed.
  const std::size_t style = k % std::size(colours);
  // A solid curve is 3 pixels wide in its colour, whatever its index.
  if (!dashed) return wxPen(colours[style], 3);
  // Dashed pens are 2 pixels wide except the long dash, which is 1. A dashed curve of style 0
  // still draws solid, because its entry in dashes is wxPENSTYLE_SOLID.
  return wxPen(colours[style], style == 1 ? 1 : 2, dashes[style]);
}

// Strings from the response library are read as UTF-8, so signs such as Ω reach the screen intact.
wxString text(const std::string& s) { return wxString::FromUTF8(s); }

// Each edge value is rounded on its own, so the right edge can land a pixel off the rounded left
// plus the rounded width.
wxRect rectOf(const response::Box& b) {
  return wxRect(static_cast<int>(std::lround(b.left)), static_cast<int>(std::lround(b.top)),
                static_cast<int>(std::lround(b.width)), static_cast<int>(std::lround(b.height)));
}

// The value is clamped to ±1e5 before rounding. A point far beyond a zoomed axis, or an infinite
// one, then still fits an int, and the frame's clipping region hides it.
int px(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e5, 1e5))); }

// Only the top-left corner of the placed box is used; the layout has already sized the box to the
// text.
void drawText(wxDC& dc, const response::PlacedText& t) {
  dc.DrawText(text(t.text), px(t.box.left), px(t.box.top));
}

// Draws the grid from the ticks. Vertical lines for x ticks get the lighter pen when the tick has
// no label. Ticks outside the shown from..to span are skipped, so no line is drawn outside the
// frame.
void drawGrid(wxDC& dc, const PlotModel& p, const PlotLayout& l) {
  const wxRect f = rectOf(l.frame);
  for (const auto& t : p.x.ticks) {
    if (t.value < p.x.from || t.value > p.x.to) continue;
    dc.SetPen(wxPen(t.label.empty() ? kMinorGrid : kGrid));
    const int x = px(frameX(l, p.x, t.value));
    dc.DrawLine(x, f.y, x, f.GetBottom());
  }
  dc.SetPen(wxPen(kGrid));
  for (const auto& t : p.y.ticks) {
    if (t.value < p.y.from || t.value > p.y.to) continue;
    const int y = px(frameY(l, p.y, t.value));
    dc.DrawLine(f.x, y, f.GetRight(), y);
  }
  for (const auto* labels : {&l.xTicks, &l.yTicks})
    for (const auto& t : *labels) drawText(dc, t);
  drawText(dc, l.xTitle);
  // DrawRotatedText turns about the text's start point. Anchoring at the box's bottom-left with
  // 90° makes the title read upwards inside its box.
  dc.DrawRotatedText(text(l.yTitle.text), px(l.yTitle.box.left), px(l.yTitle.box.bottom()), 90);
}

// Draws the stop-band requirement at -attDb on the y axis. Nothing is drawn when that level falls
// outside the shown y range, i.e. when its fraction of the axis is below 0 or above 1.
void drawRequirement(wxDC& dc, const PlotModel& p, const PlotLayout& l) {
  const auto& q = *p.requirement;
  const double fraction = response::axisFraction(p.y, -q.attDb);
  if (fraction < 0 || fraction > 1) return;
  const int y = px(frameY(l, p.y, -q.attDb));
  for (const auto& span : q.spans) {
    // Spans lying wholly outside the shown x range, or touching it only at an end, are skipped.
    // The others are cut to it: a span from 5 kHz to 1 MHz on an axis shown to 100 kHz runs from 5
    // kHz to the frame's right edge.
    if (span.toHz <= p.x.from || span.fromHz >= p.x.to) continue;
    const int x1 = px(frameX(l, p.x, std::max(span.fromHz, p.x.from))),
              x2 = px(frameX(l, p.x, std::min(span.toHz, p.x.to)));
    // What lies above the line in the span misses the requirement: hatched.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(230, 160, 160), wxBRUSHSTYLE_BDIAGONAL_HATCH));
    // The hatch fills from the frame's top down to the requirement line, so its height is y minus
    // the frame top.
    dc.DrawRectangle(x1, px(l.frame.top), x2 - x1, y - px(l.frame.top));
    dc.SetPen(wxPen(kRequirement, 2));
    dc.DrawLine(x1, y, x2, y);
  }
  dc.SetTextForeground(kRequirement);
  for (const auto& t : l.requirements) drawText(dc, t);
  dc.SetTextForeground(*wxBLACK);
}

// Runs before drawCurves in render, so the curves are drawn over the dashed marks and the
// requirement.
void drawMarks(wxDC& dc, const PlotModel& p, const PlotLayout& l) {
  const wxRect f = rectOf(l.frame);
  dc.SetPen(wxPen(kMark, 1, wxPENSTYLE_SHORT_DASH));
  dc.SetTextForeground(kMark);
  for (const auto& m : p.frequencyMarks) {
    if (m.value < p.x.from || m.value > p.x.to) continue;
    const int x = px(frameX(l, p.x, m.value));
    dc.DrawLine(x, f.y, x, f.GetBottom());
  }
  // The labels on white: a merged one sits between its dashed lines.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  for (const auto& t : l.marks) {
    // The white rectangle under each label hides the dashed lines and grid behind its text.
    dc.DrawRectangle(rectOf(t.box));
    drawText(dc, t);
  }
  dc.SetTextForeground(*wxBLACK);
  // The requirement is optional in the model; it is drawn only when present.
  if (p.requirement) drawRequirement(dc, p, l);
}

// The tolerance spread behind the curves: the extremes lightly, 5 % to 95 %
// over them (two layers of one light tint).
void drawSpread(wxDC& dc, const PlotModel& p, const PlotLayout& l) {
  // With no spread in the model nothing is drawn.
  if (!p.spread) return;
  const auto& b = *p.spread;
  dc.SetClippingRegion(rectOf(l.frame));
  dc.SetPen(*wxTRANSPARENT_PEN);
  // Two bands: first the extremes (lowest to highest), then p5 to p95. The inner band is painted
  // last, so it lies over the outer one in the darker tint.
  const std::pair<const std::vector<double>*, const std::vector<double>*> bands[] = {
      {&b.lowest, &b.highest}, {&b.p5, &b.p95}};
  const wxColour tints[] = {wxColour(214, 228, 245), wxColour(170, 200, 235)};
  for (int k = 0; k < 2; ++k) {
    std::vector<wxPoint> points;
    for (const auto& [x, y] : bandOutline(l, p, b.x, *bands[k].first, *bands[k].second))
      points.emplace_back(px(x), px(y));
    dc.SetBrush(wxBrush(tints[k]));
    // A filled polygon needs at least three points; a band with fewer is skipped.
    if (points.size() > 2) dc.DrawPolygon(static_cast<int>(points.size()), points.data());
  }
  dc.DestroyClippingRegion();
}

void drawCurves(wxDC& dc, const PlotModel& p, const PlotLayout& l) {
  // The spread is painted first so that every curve lies over it.
  drawSpread(dc, p, l);
  dc.SetClippingRegion(rectOf(l.frame));
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const auto& s = p.series[k];
    dc.SetPen(curvePen(k, s.dashed));
    std::vector<wxPoint> points;
    points.reserve(s.x.size());
    // Points with a non-finite y are dropped. DrawLines then joins their neighbours with one
    // straight segment.
    for (std::size_t i = 0; i < s.x.size(); ++i)
      if (std::isfinite(s.y[i]))
        points.emplace_back(px(frameX(l, p.x, s.x[i])), px(frameY(l, p.y, s.y[i])));
    // A polyline needs two points; a curve with fewer finite values is not drawn.
    if (points.size() > 1) dc.DrawLines(static_cast<int>(points.size()), points.data());
  }
  dc.DestroyClippingRegion();
}

// On white, so that the curves beneath do not cross the labels.
void drawLegend(wxDC& dc, const PlotModel& p, const PlotLayout& l) {
  dc.SetPen(wxPen(kGrid));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(rectOf(l.legend));
  // Legend rows are 1.2 character heights apart. Row k is centred at top + 2 + line·(k + 0.5):
  // with a 15-pixel character height, line is 18 and row 1 sits at top + 29.
  const double line = 1.2 * dc.GetCharHeight();
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const int y = px(l.legend.top + 2 + line * (static_cast<double>(k) + 0.5)),
              x = px(l.legend.left + 4);
    dc.SetPen(curvePen(k, p.series[k].dashed));
    // The pen sample is 2 character heights less 4 pixels long. The label starts 2 character
    // heights in and is centred vertically on the sample.
    dc.DrawLine(x, y, x + 2 * dc.GetCharHeight() - 4, y);
    dc.DrawText(text(p.series[k].label), x + 2 * dc.GetCharHeight(), y - dc.GetCharHeight() / 2);
  }
}

// Both ends of a zoom inside the whole plot and apart enough to draw.
std::pair<double, double> clampedSpan(const response::Axis& whole, double a, double b) {
  // The two ends may come in either order; they are sorted, then cut to the whole axis.
  if (a > b) std::swap(a, b);
  a = std::max(a, whole.from), b = std::min(b, whole.to);
  // A logarithmic axis must keep more than a millionth of its lower end: 1000 Hz to 1000.0005 Hz
  // is too narrow. A linear axis must keep more than 1e-9 of the whole span.
  const double least = whole.logarithmic ? a * 1e-6 : (whole.to - whole.from) * 1e-9;
  // A span that is too narrow, or empty after cutting (b below a), falls back to the whole axis.
  // The negated comparison also catches NaN.
  if (!(b - a > least)) return {whole.from, whole.to};
  return {a, b};
}

// A read-out too long for the line under the plot (the op-amp comparison's
// four curves) goes beside the cursor, a line a value.
void drawReadoutBox(wxDC& dc, const PlotLayout& l, int cursorX, const std::string& readout) {
  // Draws the read-out as a box of lines beside the cursor instead of under the plot.
  const wxRect f = rectOf(l.frame), legend = rectOf(l.legend);
  std::vector<wxString> lines;
  for (std::size_t at = 0; at < readout.size();) {
    // The read-out is split at each run of three spaces, so "f 1 kHz   A -3 dB" gives two lines.
    // When no separator remains, npos makes substr take the rest.
    const auto next = readout.find("   ", at);
    lines.push_back(text(readout.substr(at, next - at)));
    at = next == std::string::npos ? readout.size() : next + 3;
  }
  int width = 0;
  for (const auto& line : lines) width = std::max(width, dc.GetTextExtent(line).x);
  const int height = dc.GetCharHeight() * static_cast<int>(lines.size()) + 6;
  // The box goes right of the cursor when its width plus 14 pixels fits before the frame's right
  // edge; otherwise it goes to the left.
  const int left = cursorX + width + 14 < f.GetRight() ? cursorX + 6 : cursorX - width - 14;
  // Below the mark labels, and off the legend: under it, or over it where
  // the frame has no room under it.
  int top = f.y + 2 * dc.GetCharHeight();
  // When the box would overlap the legend, it moves under the legend if the frame has room below,
  // else above the legend.
  if (wxRect(left, top, width + 8, height).Intersects(legend))
    top = legend.GetBottom() + height + 4 < f.GetBottom() ? legend.GetBottom() + 4
                                                          : legend.y - height - 4;
  dc.SetPen(wxPen(kGrid));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(left, top, width + 8, height);
  for (std::size_t i = 0; i < lines.size(); ++i)
    dc.DrawText(lines[i], left + 4, top + 3 + dc.GetCharHeight() * static_cast<int>(i));
}

}  // namespace

PlotCanvas::PlotCanvas(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  // wxBG_STYLE_PAINT tells wx the paint handler covers every pixel. wxAutoBufferedPaintDC needs
  // this, and no flickering erase runs first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetMinSize(wxSize(420, 220));
  Bind(wxEVT_PAINT, &PlotCanvas::onPaint, this);
  // The layout is recomputed from the client size on each paint, so a resize needs only a repaint.
  // Skip lets the sizers see the event too.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    Refresh();
    e.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    // A drag starts only with a plot shown and the press inside the frame. onRelease ignores the
    // release otherwise.
    if (shown_ && rectOf(layout().frame).Contains(e.GetPosition())) dragFrom_ = e.GetPosition();
    e.Skip();
  });
  Bind(wxEVT_MOTION, &PlotCanvas::onMotion, this);
  Bind(wxEVT_LEFT_UP, &PlotCanvas::onRelease, this);
  Bind(wxEVT_MOUSEWHEEL, &PlotCanvas::onWheel, this);
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { resetZoom(); });
  // Leaving the window drops the read-out and the cursor line, so the hint returns under the plot.
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
    readout_.clear();
    cursorX_.reset();
    Refresh();
  });
}

void PlotCanvas::setPlot(std::optional<PlotModel> plot) {
  // The zoom survives a new plot only when it has the same title as the previous whole plot. The
  // shown ranges are captured here, before whole_ is replaced.
  const bool keepZoom = zoomed_ && plot && whole_ && plot->title == whole_->title;
  const auto view = keepZoom ? std::optional(std::pair(shown_->x, shown_->y)) : std::nullopt;
  whole_ = std::move(plot);
  shown_ = whole_;
  zoomed_ = false;
  readout_.clear();
  cursorX_.reset();
  // The old view is applied through zoomTo, so it is clipped to the new plot's x range.
  if (view) zoomTo(view->first.from, view->first.to, view->second.from, view->second.to);
  Refresh();
}

void PlotCanvas::zoomTo(double xFrom, double xTo, double yFrom, double yTo) {
  if (!whole_) return;
  // x goes through clampedSpan. y is only sorted and widened to the whole range when too narrow;
  // it is not cut to the whole plot's y range.
  const auto [x1, x2] = clampedSpan(whole_->x, xFrom, xTo);
  if (yFrom > yTo) std::swap(yFrom, yTo);
  if (!(yTo - yFrom > (whole_->y.to - whole_->y.from) * 1e-9))
    yFrom = whole_->y.from, yTo = whole_->y.to;
  shown_ = response::zoomed(*whole_, x1, x2, yFrom, yTo);
  zoomed_ = true;
  Refresh();
}

void PlotCanvas::resetZoom() {
  shown_ = whole_;
  zoomed_ = false;
  Refresh();
}

// Precondition: shown_ is set, since it is dereferenced. The layout is rebuilt on every call from
// the current client size and font. The bottom line is reserved for the read-out, and the plot is
// at least 60 pixels high.
response::PlotLayout PlotCanvas::layout() const {
  const wxSize size = GetClientSize();
  const int line = GetCharHeight();
  const response::Measure measure{
      [this](const std::string& s) { return static_cast<double>(GetTextExtent(text(s)).x); },
      static_cast<double>(line)};
  // The bottom line is the read-out's.
  return response::layOut(*shown_, size.x, std::max(size.y - line - 4, 60), measure, false);
}

wxPoint PlotCanvas::pixelOf(double x, double y) const {
  const auto l = layout();
  return {px(frameX(l, shown_->x, x)), px(frameY(l, shown_->y, y))};
}

std::optional<double> PlotCanvas::dataX(const PlotLayout& l, int x) const {
  // The pixel is turned into a fraction of the frame's width. Outside 0..1 the pointer is left or
  // right of the frame, and there is no value.
  const double fraction = (x - l.frame.left) / l.frame.width;
  if (fraction < 0 || fraction > 1) return std::nullopt;
  return response::axisValue(shown_->x, fraction);
}

void PlotCanvas::onMotion(wxMouseEvent& e) {
  if (!shown_) return;
  const auto l = layout();
  const auto x = dataX(l, e.GetX());
  // The pointer must be inside the frame vertically too before a read-out and a cursor line are
  // shown.
  const bool inside = x && e.GetY() >= l.frame.top && e.GetY() <= l.frame.bottom();
  readout_ = inside ? response::readoutAt(*shown_, *x) : "";
  cursorX_ = inside ? std::optional(e.GetX()) : std::nullopt;
  // During a drag the far corner follows the pointer, so drawOverlay can show the rectangle.
  if (dragFrom_) dragTo_ = e.GetPosition();
  Refresh();
}

// A drag zooms along each axis it went far enough along: a sideways span
// keeps the y axis, an upright one the x axis.
void PlotCanvas::onRelease(wxMouseEvent& e) {
  const auto from = dragFrom_;
  // The drag is cleared before any early return, so its rectangle is gone at the next paint.
  dragFrom_.reset();
  dragTo_.reset();
  if (!from || !shown_) return;
  const auto l = layout();
  const wxPoint to = e.GetPosition();
  const auto valueAt = [&](const response::Axis& a, double pixel, double start, double length,
                           bool up) {
    // Pixels outside the frame are clamped to its edges. On y the fraction is inverted because
    // screen y grows downward: with frame top 20 and height 200, pixel 70 gives f = 0.25 and takes
    // 0.75 of the y axis.
    const double f = std::clamp((pixel - start) / length, 0.0, 1.0);
    return response::axisValue(a, up ? 1 - f : f);
  };
  const auto& x = shown_->x;
  const auto& y = shown_->y;
  const bool alongX = std::abs(to.x - from->x) >= kLeastDrag,
             alongY = std::abs(to.y - from->y) >= kLeastDrag;
  // A click without a real drag only repaints, which removes the drag rectangle.
  if (!alongX && !alongY) return Refresh();
  const auto xs = alongX ? std::pair(valueAt(x, from->x, l.frame.left, l.frame.width, false),
                                     valueAt(x, to.x, l.frame.left, l.frame.width, false))
                         : std::pair(x.from, x.to);
  const auto ys = alongY ? std::pair(valueAt(y, from->y, l.frame.top, l.frame.height, true),
                                     valueAt(y, to.y, l.frame.top, l.frame.height, true))
                         : std::pair(y.from, y.to);
  zoomTo(xs.first, xs.second, ys.first, ys.second);
}

// The wheel zooms the x axis about the pointer: up closer, down farther.
void PlotCanvas::onWheel(wxMouseEvent& e) {
  if (!shown_ || e.GetWheelRotation() == 0) return;
  const auto l = layout();
  // Positions are worked in fractions of the shown x axis. The pointer's fraction stays fixed: at
  // = 0.5 with factor 0.8 gives 0.1..0.9. Zooming out with 1.25 gives -0.125..1.125, and
  // clampedSpan cuts the resulting values to the whole plot.
  const double at = std::clamp((e.GetX() - l.frame.left) / l.frame.width, 0.0, 1.0);
  const double factor = e.GetWheelRotation() > 0 ? 1 / kWheelZoom : kWheelZoom;
  const double from = (0 - at) * factor + at, to = (1 - at) * factor + at;
  zoomTo(response::axisValue(shown_->x, from), response::axisValue(shown_->x, to), shown_->y.from,
         shown_->y.to);
}

void PlotCanvas::drawOverlay(wxDC& dc, const PlotLayout& l) const {
  const wxRect f = rectOf(l.frame);
  if (cursorX_) {
    dc.SetPen(wxPen(kCursor, 1, wxPENSTYLE_DOT));
    dc.DrawLine(*cursorX_, f.y, *cursorX_, f.GetBottom());
  }
  if (dragFrom_ && dragTo_) {
    dc.SetPen(wxPen(kCursor, 1, wxPENSTYLE_SHORT_DASH));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(*dragFrom_, *dragTo_));
  }
  const int bottom = GetClientSize().y - dc.GetCharHeight() - 2;
  // Without a read-out, the bottom line shows the hint. A read-out that fits the width from the
  // frame's left is written there. A longer one goes in a box beside the cursor, and only while
  // there is a cursor.
  if (readout_.empty()) {
    dc.SetTextForeground(kCursor);
    dc.DrawText("Drag or scroll to zoom, double-click to see all.", f.x, bottom);
    dc.SetTextForeground(*wxBLACK);
  } else if (dc.GetTextExtent(text(readout_)).x <= GetClientSize().x - f.x) {
    dc.DrawText(text(readout_), f.x, bottom);
  } else if (cursorX_) {
    drawReadoutBox(dc, l, *cursorX_, readout_);
  }
}

// Draws the grid, the marks with the requirement, the spread with the curves, the legend, then the
// frame border last over the clipped curves. picture() passes withPointer false, so exports carry
// no cursor, drag rectangle or read-out.
void PlotCanvas::render(wxDC& dc, bool withPointer) const {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(GetFont());
  if (!shown_) {
    dc.DrawText("No response: the fields do not describe a design yet.", 10, 10);
    return;
  }
  const auto l = layout();
  drawGrid(dc, *shown_, l);
  drawMarks(dc, *shown_, l);
  drawCurves(dc, *shown_, l);
  drawLegend(dc, *shown_, l);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rectOf(l.frame));
  if (withPointer) drawOverlay(dc, l);
}

wxBitmap PlotCanvas::picture() const {
  const wxSize size = GetClientSize();
  // The bitmap is at least 1 by 1 pixel, so a hidden or collapsed canvas still yields a valid
  // bitmap.
  wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
  wxMemoryDC dc(bitmap);
  render(dc, false);
  // Deselecting the bitmap finishes the memory DC's drawing into it before it is returned.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void PlotCanvas::onPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  render(dc, true);
}

}  // namespace korvelin
