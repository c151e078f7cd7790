#pragma once
// The window's view of a design: the response plot (magnitude, phase, group
// delay or step response, chosen above the plot), the files written, and the
// stage table with every stage's kind, pole frequency, Q, zero and parts.
// Beside the choice, "Compare op-amps" adds what pre-distortion for the
// design's op-amp buys to the plot.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "korvelin/model.h"
#include "response/plot.h"

namespace korvelin {

// Draws one PlotModel with the device context, scaled to the panel.
class PlotCanvas : public wxPanel {
 public:
  explicit PlotCanvas(wxWindow* parent);
  void setPlot(std::optional<response::PlotModel> plot);
  const std::optional<response::PlotModel>& plot() const { return plot_; }

 private:
  void onPaint(wxPaintEvent& event);
  std::optional<response::PlotModel> plot_;
};

class ResponseView : public wxPanel {
 public:
  explicit ResponseView(wxWindow* parent);

  // The ideal response of the fields as they stand; the table empties. A
  // request that cannot be read leaves an empty plot with a note.
  void showPreview(const DesignRequest& request);
  // A design after its files were written: ideal and circuit, its stages,
  // and the files with their full paths.
  void showDesign(const DesignRequest& request, const TextTable& table,
                  const std::vector<std::string>& files);

  // Allows the op-amp comparison: the window enables it while its fields name
  // an op-amp for an active design. Ticked and enabled, a shown design with
  // an op-amp gets the curves of its values with ideal op-amps and of the
  // design made for ideal op-amps built with its op-amp (a second design,
  // run only then).
  void enableComparison(bool enabled);

  wxChoice* quantity = nullptr;  // Magnitude, Phase, Group delay, Step response
  wxCheckBox* compare = nullptr;  // "Compare op-amps"
  PlotCanvas* canvas = nullptr;
  // "Written:" and the files' full paths, wrapped over lines to the width
  // (GetLabel answers the whole line unwrapped).
  wxStaticText* filesLine = nullptr;
  wxButton* copyPaths = nullptr;  // "Copy paths": the files written, one a line
  // One row a stage; scrolls both ways, each column as wide as its texts.
  // Ctrl+C copies it, its context menu copies it or the row clicked.
  wxListCtrl* stages = nullptr;

  // The stage table's context menu for `row` (-1 for none): "Copy table",
  // "Copy row"; its choices arrive at the table as menu events.
  std::unique_ptr<wxMenu> stagesMenu(long row);
  // Puts the table (its titles, then every row or `row` alone, -1 for all)
  // on the clipboard as tab-separated lines; false when there is none.
  bool copyStages(long row);

 private:
  void show(const DesignRequest& request, const TextTable& table);
  void redraw();
  void fillStages(const std::vector<response::StageRow>& rows);
  wxSizer* buildFilesRow();
  wxListCtrl* buildStages();
  void fitStageColumns();
  wxString stagesText(long row) const;
  void rememberFiles(const std::vector<std::string>& files);
  // Adds the comparison curves when they are wanted and not there yet, drops
  // them when they are no longer wanted; true when either happened.
  bool updateComparison();

  DesignRequest request_;  // the request of what is shown
  wxArrayString writtenFiles_;  // the paths "Copy paths" copies
  long menuRow_ = -1;  // the row the context menu was opened for
  bool compared_ = false;  // the comparison curves are in response_
  std::optional<response::Design> design_;
  std::optional<response::Response> response_;
  std::optional<response::Requirement> requirement_;
};

}  // namespace korvelin
