#pragma once
// The window's view of a design: the response plot (magnitude, phase, group
// delay or step response, chosen above the plot), the files written, and the
// stage table with every stage's kind, pole frequency, Q, zero, gain and parts.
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

#include "Backend/Backend.h"
#include "korvelin/model.h"
#include "response/plot.h"
#include "tolerance/tolerance.h"
#include "wxFrontend/PlotCanvas.h"
#include "wxFrontend/spread_runner.h"

namespace korvelin {

// The boxes of "Export…": a file chooser and a message; tests record them.
class ExportDialogs {
 public:
  virtual ~ExportDialogs() = default;
  // Where to write the shown plot, an .svg or .png file; none when cancelled.
  virtual std::optional<wxString> chooseExportFile(wxWindow* parent, const wxString& suggested) = 0;
  virtual void showMessage(wxWindow* parent, const wxString& message) = 0;
};

class WxExportDialogs : public ExportDialogs {
 public:
  std::optional<wxString> chooseExportFile(wxWindow* parent, const wxString& suggested) override;
  void showMessage(wxWindow* parent, const wxString& message) override;
};

class ResponseView : public wxPanel {
 public:
  explicit ResponseView(wxWindow* parent);

  // The design of the fields as they stand, computed without writing files
  // (`outcome` of designValues): ideal and circuit, its stages, nothing
  // written. A refused request shows its refusal in the plot's place.
  void showPreview(const DesignRequest& request, const DesignOutcome& outcome);
  // While the design of the fields is computed: a note in the plot's place.
  void showComputing();
  // A design after its files were written (`outcome` of the design that
  // wrote them): ideal and circuit, its stages, and the files with their
  // full paths.
  void showDesign(const DesignRequest& request, const DesignOutcome& outcome,
                  const std::vector<std::string>& files);

  // Allows the op-amp comparison: the window enables it while its fields name
  // an op-amp for an active design. Ticked and enabled, a shown design with
  // an op-amp gets the curves of its values with ideal op-amps and of the
  // design made for ideal op-amps built with its op-amp (a second design,
  // run only then).
  void enableComparison(bool enabled);

  // The plot as shown (its quantity and zoom) to `path`: SVG, or PNG of the
  // plot's size for a ".png" name. Empty when written, else why not.
  std::string exportPlot(const std::string& path) const;
  void setExportDialogs(std::unique_ptr<ExportDialogs> dialogs) { exportDialogs_ = std::move(dialogs); }

  // The part tolerances the spread is drawn with (the window's "Tolerance"
  // group, once it reads as settings). "Show spread" ticked, every shown
  // design with values gets its Monte-Carlo spread shaded behind the
  // magnitude, computed off the interface thread; a new design or new
  // settings cancel the runs still going.
  void setTolerance(const tolerance::Settings& settings);
  // Whether the spread of the shown design is still being computed, and a
  // wait for it (for tests).
  bool spreadRunning() const { return spreadRunner_.busy(); }
  void waitForSpread() { spreadRunner_.finish(); }
  const std::optional<tolerance::Result>& spread() const { return spread_; }
  // The settings of the spread when "Show spread" is ticked: a written
  // design's report then states its figures.
  std::optional<tolerance::Settings> spreadAsked() const {
    return showSpread->GetValue() ? std::optional(tolerance_) : std::nullopt;
  }

  wxChoice* quantity = nullptr;  // Magnitude, Phase, Group delay, Step response
  wxCheckBox* showSpread = nullptr;  // "Show spread"
  wxCheckBox* compare = nullptr;  // "Compare op-amps"
  wxButton* exportButton = nullptr;  // "Export…": the plot as shown to SVG or PNG
  PlotCanvas* canvas = nullptr;
  // "Written:" and the files' full paths, wrapped over lines to the width
  // (GetLabel answers the whole line unwrapped).
  wxStaticText* filesLine = nullptr;
  // In the plot's place while the fields are refused: the refusal.
  wxStaticText* refusalText = nullptr;
  // Under the plot, for a ladder: its source and load resistances, and why
  // they differ when they do.
  wxStaticText* terminationsLine = nullptr;
  wxButton* copyPaths = nullptr;  // "Copy paths": the files written, one a line
  // One row a stage; scrolls both ways, each column as wide as its texts.
  // Ctrl+C copies it, its context menu copies it or the row clicked.
  wxListCtrl* stages = nullptr;
  // The stage table's columns: #, Stage, f0, Q, Zero, Largest S, then these.
  static constexpr int kGainColumn = 6;   // the stage's gain in dB; empty for a ladder
  static constexpr int kPartsColumn = 7;  // its parts and their values

  // The stage table's context menu for `row` (-1 for none): "Copy table",
  // "Copy row"; its choices arrive at the table as menu events.
  std::unique_ptr<wxMenu> stagesMenu(long row);
  // Puts the table (its titles, then every row or `row` alone, -1 for all)
  // on the clipboard as tab-separated lines; false when there is none.
  bool copyStages(long row);

 private:
  void show(const DesignRequest& request, const TextTable& table);
  // A refusal (red) or a note in the plot's place; the table empties.
  void showInPlotArea(const wxString& text, bool refusal);
  void nameStageFigures(bool preDistorted);
  // The plot, or the refusal in its place; the terminations line for a ladder.
  void showPlotArea(bool refused);
  void redraw();
  // The stage rows of what is shown, each active stage with its gain (V/V,
  // index for index with the rows; none for a ladder).
  void fillStages(const std::vector<response::StageRow>& rows, const std::vector<double>& gains);
  // The stage rows of `table` as the shown design reads them, with `gains`.
  void showStages(const TextTable& table, const std::vector<double>& gains);
  wxSizer* buildFilesRow();
  wxListCtrl* buildStages();
  void fitStageColumns();
  wxString stagesText(long row) const;
  void rememberFiles(const std::vector<std::string>& files);
  // Adds the comparison curves when they are wanted and not there yet, drops
  // them when they are no longer wanted; true when either happened.
  bool updateComparison();

  void onExport();
  // Starts the spread of the shown design when it is wanted, else drops it.
  void updateSpread();

  std::unique_ptr<ExportDialogs> exportDialogs_ = std::make_unique<WxExportDialogs>();
  DesignRequest request_;  // the request of what is shown
  wxArrayString writtenFiles_;  // the paths "Copy paths" copies
  long menuRow_ = -1;  // the row the context menu was opened for
  bool compared_ = false;  // the comparison curves are in response_
  std::optional<response::Design> design_;
  std::optional<response::Response> response_;
  std::optional<response::Requirement> requirement_;
  tolerance::Settings tolerance_;
  std::optional<tolerance::Result> spread_;  // of the design shown
  SpreadRunner spreadRunner_{this};
};

}  // namespace korvelin
