// The plot, the written files and the stage table under the window's choices.
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "Backend/Backend.h"
#include "wxFrontend/ResponseView.h"

namespace korvelin {
namespace {

// The order matches the entries of the quantity choice built in the constructor; redraw indexes
// this array by the selection.
constexpr response::Quantity kQuantities[] = {response::Quantity::magnitude,
                                              response::Quantity::phase,
                                              response::Quantity::delay, response::Quantity::step};
constexpr int kPointsPerDecade = 100;

wxString hz(double value) {
  // A frequency of zero or below is shown as "-", for example a stage with no zero.
  return value > 0 ? wxString::FromUTF8(response::withUnit(value, "Hz")) : wxString("-");
}

// Four significant digits, never in exponent form: "0.7071", "12.5", "1250".
wxString quality(double q) {
  // The negated test also turns NaN into "-".
  if (!(q > 0) || !std::isfinite(q)) return "-";
  // From 1e4 up, %.4g would switch to exponent form (12500 as "1.25e+04"), so those values are
  // printed whole instead.
  return q >= 1e4 ? wxString::Format("%.0f", q) : wxString::Format("%.4g", q);
}

// A stage's gain (V/V) in dB as the report states it: "20.00 dB", "-6.02 dB".
wxString decibels(double gain) {
  if (!(gain > 0) || !std::isfinite(gain)) return "-";
  const double db = 20 * std::log10(gain);
  // A gain of 0.5 gives "-6.02 dB". Values within ±0.005 dB print as 0.00, which keeps "-0.00 dB"
  // off the table.
  return wxString::Format("%.2f dB", std::abs(db) < 0.005 ? 0.0 : db);
}

wxString ohms(double value) { return wxString::FromUTF8(response::engineering(value) + "Ω"); }

// A ladder's source and load resistances as its table holds them (source
// first, load last), and why they differ when they do: a line short enough
// for the plot's width on a laptop screen, the why at length in its tooltip.
// Empty for any other design.
struct Terminations {
  wxString line, tip;
};
Terminations terminationsOf(const response::Design& design) {
  // Only a "lum" design whose first value row holds at least two numbers has terminations; any
  // other design gets an empty line and tooltip.
  if (design.ftopo != "lum" || design.values.empty() || design.values.front().size() < 2) return {};
  const double source = design.values.front().front(), load = design.values.front().back();
  const wxString text = "Source " + ohms(source) + ", load " + ohms(load);
  if (load == source) return {text + " (equal terminations)", text};
  // ladder_values.h: only the even-order Chebyshev I ladder is built unequal.
  if (design.ftype == "ch1" && design.order % 2 == 0)
    return {text + ": even-order Chebyshev I ladders need an unequal load",
            "At DC an even-order Chebyshev I response lies at the bottom of its ripple, but a "
            "ladder with equal terminations passes DC at its best: its load is made smaller than "
            "its source (source x tanh^2(beta/4)), and its pass band lies that far below 0 dB, "
            "as the circuit curve shows."};
  return {text + " (unequal terminations)", text};
}

// The stage's largest sensitivity of any figure: "Q +1.00 (R1)", S = d ln y /
// d ln x; "-" for a stage without any (a ladder's elements).
wxString largestSensitivity(const response::StageRow& row) {
  // Only this single row is passed; worstOf picks the largest figure of its one result, or
  // nothing.
  const auto stages = tolerance::largestSensitivities({row});
  const auto worst = stages.empty() ? std::nullopt : tolerance::worstOf(stages.front());
  if (!worst) return "-";
  return wxString::Format("%s %+.2f (%s)", worst->figure, worst->largest.s,
                          wxString::FromUTF8(worst->largest.part));
}

}  // namespace

ResponseView::ResponseView(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  wxArrayString choices;
  for (const char* name : {"Magnitude", "Phase", "Group delay", "Step response"}) choices.Add(name);
  quantity = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, choices);
  quantity->SetSelection(0);
  quantity->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { redraw(); });
  compare = new wxCheckBox(this, wxID_ANY, "Compare op-amps");
  compare->SetToolTip(
      "Adds to the plot of a design made for a real op-amp: its values with ideal op-amps "
      "(\"circuit, ideal op-amp\") and the design made for ideal op-amps built with the real "
      "one (\"without pre-distortion\").");
  // Stays disabled until enableComparison turns it on.
  compare->Disable();
  compare->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (updateComparison()) redraw();
  });
  // The choice and the box share one row: the plot keeps its place.
  auto* above = new wxBoxSizer(wxHORIZONTAL);
  above->Add(quantity, 0, wxALL, 2);
  above->Add(compare, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
  exportButton = new wxButton(this, wxID_ANY, wxString::FromUTF8("Export\u2026"));
  exportButton->SetToolTip("Writes the plot as shown, with its zoom, to an SVG or PNG file.");
  exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onExport(); });
  above->Add(exportButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
  showSpread = new wxCheckBox(this, wxID_ANY, "Show spread");
  showSpread->SetToolTip(
      "Shades behind the magnitude how far built filters stray: every part drawn within the "
      "tolerances of the Tolerance group, 5 % to 95 % of the runs and, lighter, their extremes.");
  showSpread->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { updateSpread(); });
  above->Add(showSpread, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
  column->Add(above, 0);
  canvas = new PlotCanvas(this);
  column->Add(canvas, 3, wxEXPAND | wxALL, 2);
  refusalText = new wxStaticText(this, wxID_ANY, wxEmptyString);
  // The refusal wraps to the plot's width, however long the typed text.
  refusalText->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    refusalText->Wrap(std::max(100, e.GetSize().x));
    e.Skip();
  });
  refusalText->Hide();
  column->Add(refusalText, 3, wxEXPAND | wxALL, 8);
  terminationsLine = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                      wxDefaultSize, wxST_ELLIPSIZE_END);
  // The line's minimum height is one character line, so the plot does not shift when the text is
  // empty.
  terminationsLine->SetMinSize(wxSize(-1, terminationsLine->GetCharHeight()));
  column->Add(terminationsLine, 0, wxEXPAND | wxALL, 2);
  column->Add(buildFilesRow(), 0, wxEXPAND);
  column->Add(buildStages(), 0, wxEXPAND | wxALL, 2);
  SetSizer(column);
}

void ResponseView::showPreview(const DesignRequest& request, const DesignOutcome& outcome) {
  filesLine->SetLabel("No files written yet.");
  filesLine->UnsetToolTip();
  rememberFiles({});
  // An empty table means the request was refused. Its message is shown in red in place of the
  // plot.
  if (outcome.table.empty()) return showInPlotArea(wxString::FromUTF8(outcome.answer.message), true);
  show(request, outcome.table);
  showStages(outcome.table, outcome.stageGains);
}

void ResponseView::showComputing() {
  filesLine->SetLabel("No files written yet.");
  filesLine->UnsetToolTip();
  rememberFiles({});
  showInPlotArea("Computing the design of the fields...", false);
}

void ResponseView::showInPlotArea(const wxString& text, bool refusal) {
  // The spread run is cancelled and the design dropped. redraw then empties the canvas, and
  // fillStages with no rows empties the table.
  spreadRunner_.cancel();
  spread_.reset();
  design_.reset();
  response_.reset();
  requirement_.reset();
  compared_ = false;
  redraw();
  fillStages({}, {});
  refusalText->SetForegroundColour(refusal ? wxColour(160, 0, 0) : GetForegroundColour());
  refusalText->SetLabel(text);
  refusalText->Wrap(std::max(100, refusalText->GetSize().x));
  showPlotArea(true);
}

void ResponseView::showPlotArea(bool refused) {
  // The terminations line is filled only when a design is shown, not over a refusal.
  const Terminations terminations = design_ && !refused ? terminationsOf(*design_) : Terminations{};
  // The line keeps its place when empty, so that the plot does not move.
  terminationsLine->SetLabel(terminations.line);
  terminationsLine->SetToolTip(terminations.tip);
  canvas->Show(!refused);
  refusalText->Show(refused);
  Layout();
}

void ResponseView::showDesign(const DesignRequest& request, const DesignOutcome& outcome,
                              const std::vector<std::string>& files) {
  // Unlike a preview, the file list is replaced by the files this run wrote.
  show(request, outcome.table);
  showStages(outcome.table, outcome.stageGains);
  rememberFiles(files);
  wxString line = files.empty() ? wxString("No files written.") : wxString("Written: ");
  for (std::size_t i = 0; i < files.size(); ++i)
    line += (i ? "   " : "") + wxString::FromUTF8(files[i]);
  filesLine->SetLabel(line);
  filesLine->SetToolTip(line);
}

void ResponseView::show(const DesignRequest& request, const TextTable& table) {
  // The order matters. The comparison is updated before the first redraw, so the added curves
  // appear at once. The spread is restarted only after the redraw, and its callback redraws again
  // once it has a result.
  request_ = request;
  design_ = response::readDesign(request, table);
  response_.reset();
  requirement_.reset();
  compared_ = false;
  if (design_) {
    const auto grid = response::defaultGrid(*design_, kPointsPerDecade);
    response_ = response::evaluate(*design_, grid);
    requirement_ = response::requirementOf(request, *design_, grid);
  }
  updateComparison();
  spreadRunner_.cancel();
  spread_.reset();
  redraw();
  updateSpread();
  showPlotArea(false);
  nameStageFigures(design_ && design_->opAmp);
}

// The stage rows read f0 and Q from the values as an ideal op-amp would
// build them; for a design pre-distorted for a real op-amp those are not the
// stage's own, and the headers say so.
void ResponseView::nameStageFigures(bool preDistorted) {
  const char* titles[] = {"f0", "Q"};
  const char* distorted[] = {"f0 (ideal op-amp)", "Q (ideal op-amp)"};
  for (int i = 0; i < 2; ++i) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    column.SetText(preDistorted ? distorted[i] : titles[i]);
    // Columns 2 and 3 are f0 and Q; fillStages writes those two figures there.
    stages->SetColumn(2 + i, column);
    if (preDistorted) stages->SetColumnWidth(2 + i, wxLIST_AUTOSIZE_USEHEADER);
  }
  if (!preDistorted) return stages->UnsetToolTip();
  stages->SetToolTip(
      "The stages are pre-distorted for the op-amp: f0 and Q are what their values give with an "
      "ideal op-amp, not the stage's response with the real one (the circuit curve has that).");
}

void ResponseView::enableComparison(bool enabled) {
  // Nothing changes if the box is already in the wanted state. Otherwise the comparison is added
  // or removed, with a redraw only when it changed.
  if (compare->IsEnabled() == enabled) return;
  compare->Enable(enabled);
  if (updateComparison()) redraw();
}

bool ResponseView::updateComparison() {
  const bool wanted = compare->IsEnabled() && compare->GetValue() && design_ && response_ &&
                      design_->opAmp && !design_->values.empty();
  // Returns true only when the curves were added or removed, so callers redraw just then.
  if (wanted == compared_) return false;
  if (wanted) {
    const wxBusyCursor computing;
    const auto uncompensated = response::uncompensatedDesign(request_);
    // A design without an uncompensated counterpart is compared against an empty Design.
    response::compareOpAmps(*response_, *design_, uncompensated.value_or(response::Design{}));
  } else {
    response_->circuitIdealOpAmp = {};
    response_->withoutPredistortion = {};
  }
  compared_ = wanted;
  return true;
}

void ResponseView::redraw() {
  if (!design_ || !response_) return canvas->setPlot(std::nullopt);
  // The selection is clamped to 0..3, the four entries of kQuantities.
  const int choice = std::clamp(quantity->GetSelection(), 0, 3);
  auto plot = response::plotOf(*response_, *design_, kQuantities[choice], requirement_);
  // The spread is drawn only behind the magnitude plot.
  if (spread_ && kQuantities[choice] == response::Quantity::magnitude)
    plot.spread = tolerance::bandOf(spread_->spread);
  canvas->setPlot(std::move(plot));
}

void ResponseView::setTolerance(const tolerance::Settings& settings) {
  // Only a changed setting restarts the spread run.
  const bool changed = settings != tolerance_;
  tolerance_ = settings;
  if (changed) updateSpread();
}

void ResponseView::updateSpread() {
  // Any running spread is cancelled first. A new one starts only while Show spread is ticked and a
  // design with values is shown.
  spreadRunner_.cancel();
  const bool hadSpread = spread_.has_value();
  spread_.reset();
  if (showSpread->GetValue() && design_ && response_ && !design_->values.empty()) {
    spreadRunner_.start(request_, *design_, tolerance_, response_->hz,
                        [this](const tolerance::Result& result) {
                          spread_ = result;
                          redraw();
                        });
  }
  // A spread that was on screen is removed at once by redrawing without it.
  if (hadSpread) redraw();
}

void ResponseView::showStages(const TextTable& table, const std::vector<double>& gains) {
  fillStages(design_ ? response::stageRows(*design_, table) : std::vector<response::StageRow>{}, gains);
}

// Rebuilds the stage table from the rows. The gain of the r-th row is gains[r], and a row past the
// end of gains gets an empty gain cell.
void ResponseView::fillStages(const std::vector<response::StageRow>& rows,
                              const std::vector<double>& gains) {
  stages->DeleteAllItems();
  long item = 0;
  const auto add = [&](const std::string& kind, const response::StageRow& row,
                       const wxString& gain, const std::string& parts) {
    const long i = stages->InsertItem(item, wxString::Format("%d", row.stage));
    stages->SetItem(i, 1, wxString::FromUTF8(kind));
    stages->SetItem(i, 2, hz(row.f0Hz));
    stages->SetItem(i, 3, quality(row.Q));
    stages->SetItem(i, 4, hz(row.fzHz));
    stages->SetItem(i, 5, largestSensitivity(row));
    stages->SetItem(i, kGainColumn, gain);
    stages->SetItem(i, kPartsColumn, wxString::FromUTF8(parts));
    ++item;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.kind == "LC ladder") {
      // One line per element: the source, every element, the load, all of
      // stage 1 (the ladder is one stage, passive: no gain of its own).
      for (const auto& part : row.parts) add("ladder element", row, wxEmptyString, part);
      continue;
    }
    std::string parts;
    // Part names are joined with a comma and two spaces into one cell.
    for (const auto& p : row.parts) parts += (parts.empty() ? "" : ",  ") + p;
    add(row.kind, row, r < gains.size() ? decibels(gains[r]) : wxString(), parts);
  }
  // Columns are fitted after filling, so they match this content.
  fitStageColumns();
}

}  // namespace korvelin
