#pragma once
// Draws one PlotModel with the device context, scaled to the panel, and lets
// the mouse read it: the values of every curve under the pointer in a line
// under the plot, a dragged rectangle (or a sideways span) or the wheel
// zooms, a double-click shows the whole plot again.
#include <wx/bitmap.h>
#include <wx/panel.h>

#include <optional>
#include <string>

#include "response/plot.h"

namespace korvelin {

class PlotCanvas : public wxPanel {
 public:
  explicit PlotCanvas(wxWindow* parent);

  // A new plot. A zoom the user chose stays while the same quantity is
  // shown (a field edited), and goes with another quantity; unzoomed, the
  // new plot is shown whole.
  void setPlot(std::optional<response::PlotModel> plot);
  // The plot as shown: the zoomed view when zoomed.
  const std::optional<response::PlotModel>& plot() const { return shown_; }
  // The plot as given, whole.
  const std::optional<response::PlotModel>& wholePlot() const { return whole_; }

  // Shows [xFrom, xTo] x [yFrom, yTo] of the data, no larger than the whole plot.
  void zoomTo(double xFrom, double xTo, double yFrom, double yTo);
  void resetZoom();

  // The line under the plot for the pointer's place: "f = 1.2kHz   ideal
  // -3.01dB ..."; empty while the pointer is not over the frame.
  const std::string& readout() const { return readout_; }
  // Where the panel shows a point of the data (the frame as laid out now).
  wxPoint pixelOf(double x, double y) const;
  // The panel's picture at its size, as painted but for the pointer's marks.
  wxBitmap picture() const;

 private:
  response::PlotLayout layout() const;
  // With the pointer: its line, the dragged rectangle and the read-out.
  void render(wxDC& dc, bool withPointer) const;
  void drawOverlay(wxDC& dc, const response::PlotLayout& l) const;
  std::optional<double> dataX(const response::PlotLayout& l, int px) const;
  void onMotion(wxMouseEvent& event);
  void onRelease(wxMouseEvent& event);
  void onWheel(wxMouseEvent& event);
  void onPaint(wxPaintEvent& event);

  std::optional<response::PlotModel> whole_, shown_;
  bool zoomed_ = false;  // shown_ is a view the user chose, kept across designs
  std::string readout_;
  std::optional<int> cursorX_;
  std::optional<wxPoint> dragFrom_, dragTo_;
};

}  // namespace korvelin
