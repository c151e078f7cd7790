// Draws a response plot with the window toolkit's device context: frame,
// grid, tick labels, marks, curves clipped to the frame, legend.
#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "wxFrontend/ResponseView.h"

namespace korvelin {
namespace {

const wxColour kMark(42, 138, 42), kRequirement(192, 0, 0), kGrid(215, 215, 215),
    kMinorGrid(238, 238, 238);

// The pen of the k-th curve: the ideal wide and solid; the circuit, the
// circuit with ideal op-amps and the design without pre-distortion thin,
// each in a colour and dash of its own.
wxPen curvePen(std::size_t k, bool dashed) {
  static const wxColour colours[] = {{31, 95, 191}, {208, 80, 26}, {90, 90, 90}, {142, 63, 174}};
  constexpr wxPenStyle dashes[] = {wxPENSTYLE_SOLID, wxPENSTYLE_LONG_DASH, wxPENSTYLE_DOT,
                                   wxPENSTYLE_DOT_DASH};
  const std::size_t style = k % std::size(colours);
  if (!dashed) return wxPen(colours[style], 3);
  return wxPen(colours[style], style == 1 ? 1 : 2, dashes[style]);
}

struct Frame {
  wxRect r;
  int x(const response::Axis& a, double v) const {
    return r.x + static_cast<int>(std::lround(r.width * response::axisFraction(a, v)));
  }
  int y(const response::Axis& a, double v) const {
    const double f = std::clamp(response::axisFraction(a, v), -0.05, 1.05);
    return r.y + static_cast<int>(std::lround(r.height * (1 - f)));
  }
};

void drawGrid(wxDC& dc, const response::PlotModel& p, const Frame& f) {
  for (const auto& t : p.x.ticks) {
    dc.SetPen(wxPen(t.label.empty() ? kMinorGrid : kGrid));
    const int x = f.x(p.x, t.value);
    dc.DrawLine(x, f.r.y, x, f.r.GetBottom());
    if (t.label.empty()) continue;
    const wxSize size = dc.GetTextExtent(wxString::FromUTF8(t.label));
    dc.DrawText(wxString::FromUTF8(t.label), x - size.x / 2, f.r.GetBottom() + 4);
  }
  for (const auto& t : p.y.ticks) {
    dc.SetPen(wxPen(kGrid));
    const int y = f.y(p.y, t.value);
    dc.DrawLine(f.r.x, y, f.r.GetRight(), y);
    const wxSize size = dc.GetTextExtent(wxString::FromUTF8(t.label));
    dc.DrawText(wxString::FromUTF8(t.label), f.r.x - size.x - 4, y - size.y / 2);
  }
  const wxString xTitle = wxString::FromUTF8(p.x.title);
  dc.DrawText(xTitle, f.r.x + (f.r.width - dc.GetTextExtent(xTitle).x) / 2,
              f.r.GetBottom() + 4 + dc.GetCharHeight());
  dc.DrawRotatedText(wxString::FromUTF8(p.y.title), 2,
                     f.r.y + (f.r.height + dc.GetTextExtent(wxString::FromUTF8(p.y.title)).x) / 2,
                     90);
}

void drawMarks(wxDC& dc, const response::PlotModel& p, const Frame& f) {
  dc.SetPen(wxPen(kMark, 1, wxPENSTYLE_SHORT_DASH));
  dc.SetTextForeground(kMark);
  for (const auto& m : p.frequencyMarks) {
    if (m.value < p.x.from || m.value > p.x.to) continue;
    const int x = f.x(p.x, m.value);
    dc.DrawLine(x, f.r.y, x, f.r.GetBottom());
    dc.DrawText(wxString::FromUTF8(m.label), x + 3, f.r.y + 2);
  }
  dc.SetTextForeground(*wxBLACK);
  if (!p.requirement) return;
  const auto& q = *p.requirement;
  const double fraction = response::axisFraction(p.y, -q.attDb);
  if (fraction < 0 || fraction > 1) return;
  const int y = f.y(p.y, -q.attDb);
  const int x1 = f.x(p.x, std::max(q.fromHz, p.x.from)), x2 = f.x(p.x, std::min(q.toHz, p.x.to));
  dc.SetPen(wxPen(kRequirement, 2));
  dc.DrawLine(x1, y, x2, y);
  dc.SetTextForeground(kRequirement);
  dc.DrawText(wxString::FromUTF8("stop band " + response::engineering(-q.attDb) + " dB"), x1 + 3,
              y - dc.GetCharHeight() - 1);
  dc.SetTextForeground(*wxBLACK);
}

void drawCurves(wxDC& dc, const response::PlotModel& p, const Frame& f) {
  dc.SetClippingRegion(f.r);
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const auto& s = p.series[k];
    dc.SetPen(curvePen(k, s.dashed));
    std::vector<wxPoint> points;
    points.reserve(s.x.size());
    for (std::size_t i = 0; i < s.x.size(); ++i)
      if (std::isfinite(s.y[i])) points.emplace_back(f.x(p.x, s.x[i]), f.y(p.y, s.y[i]));
    if (points.size() > 1) dc.DrawLines(static_cast<int>(points.size()), points.data());
  }
  dc.DestroyClippingRegion();
  // The legend in the frame's top right corner, as wide as its longest label.
  int longest = 0;
  for (const auto& s : p.series)
    longest = std::max(longest, dc.GetTextExtent(wxString::FromUTF8(s.label)).x);
  const int line = std::max(16, dc.GetCharHeight() + 2), left = f.r.GetRight() - longest - 44;
  // On white, so that the curves beneath do not cross the labels.
  dc.SetPen(wxPen(kGrid));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(left - 4, f.r.y + 2, longest + 44, line * static_cast<int>(p.series.size()) + 4);
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const int y = f.r.y + 4 + line / 2 + line * static_cast<int>(k), x = left;
    dc.SetPen(curvePen(k, p.series[k].dashed));
    dc.DrawLine(x, y, x + 28, y);
    dc.DrawText(wxString::FromUTF8(p.series[k].label), x + 34, y - dc.GetCharHeight() / 2);
  }
}

}  // namespace

PlotCanvas::PlotCanvas(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetMinSize(wxSize(420, 220));
  Bind(wxEVT_PAINT, &PlotCanvas::onPaint, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    Refresh();
    e.Skip();
  });
}

void PlotCanvas::setPlot(std::optional<response::PlotModel> plot) {
  plot_ = std::move(plot);
  Refresh();
}

void PlotCanvas::onPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(GetFont());
  const wxSize size = GetClientSize();
  if (!plot_) {
    dc.DrawText("No response: the fields do not describe a design yet.", 10, 10);
    return;
  }
  const int line = dc.GetCharHeight();
  const Frame f{wxRect(line + 50, 8, std::max(size.x - line - 80, 10),
                       std::max(size.y - 2 * line - 18, 10))};
  drawGrid(dc, *plot_, f);
  drawMarks(dc, *plot_, f);
  drawCurves(dc, *plot_, f);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(f.r);
}

}  // namespace korvelin
