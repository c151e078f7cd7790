// The plot, the written files and the stage table under the window's choices.
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

#include "Backend/Backend.h"
#include "wxFrontend/ResponseView.h"

namespace korvelin {
namespace {

constexpr response::Quantity kQuantities[] = {response::Quantity::magnitude,
                                              response::Quantity::phase,
                                              response::Quantity::delay, response::Quantity::step};
constexpr int kPointsPerDecade = 100;

wxString hz(double value) {
  return value > 0 ? wxString::FromUTF8(response::engineering(value) + "Hz") : wxString("-");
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
  compare->Disable();
  compare->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (updateComparison()) redraw();
  });
  // The choice and the box share one row: the plot keeps its place.
  auto* above = new wxBoxSizer(wxHORIZONTAL);
  above->Add(quantity, 0, wxALL, 2);
  above->Add(compare, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
  column->Add(above, 0);
  canvas = new PlotCanvas(this);
  column->Add(canvas, 3, wxEXPAND | wxALL, 2);
  column->Add(buildFilesRow(), 0, wxEXPAND);
  column->Add(buildStages(), 0, wxEXPAND | wxALL, 2);
  SetSizer(column);
}

void ResponseView::showPreview(const DesignRequest& request) {
  show(request, {});
  fillStages({});
}

void ResponseView::showDesign(const DesignRequest& request, const TextTable& table,
                              const std::vector<std::string>& files) {
  show(request, table);
  fillStages(design_ ? response::stageRows(*design_, table) : std::vector<response::StageRow>{});
  rememberFiles(files);
  wxString line = files.empty() ? wxString("No files written.") : wxString("Written: ");
  for (std::size_t i = 0; i < files.size(); ++i)
    line += (i ? "   " : "") + wxString::FromUTF8(files[i]);
  filesLine->SetLabel(line);
  filesLine->SetToolTip(line);
}

void ResponseView::show(const DesignRequest& request, const TextTable& table) {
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
  redraw();
}

void ResponseView::enableComparison(bool enabled) {
  if (compare->IsEnabled() == enabled) return;
  compare->Enable(enabled);
  if (updateComparison()) redraw();
}

bool ResponseView::updateComparison() {
  const bool wanted = compare->IsEnabled() && compare->GetValue() && design_ && response_ &&
                      design_->opAmp && !design_->values.empty();
  if (wanted == compared_) return false;
  if (wanted) {
    const wxBusyCursor computing;
    const auto uncompensated = response::uncompensatedDesign(request_);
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
  const int choice = std::clamp(quantity->GetSelection(), 0, 3);
  canvas->setPlot(response::plotOf(*response_, *design_, kQuantities[choice], requirement_));
}

void ResponseView::fillStages(const std::vector<response::StageRow>& rows) {
  stages->DeleteAllItems();
  long item = 0;
  const auto add = [&](const std::string& kind, const response::StageRow& row,
                       const std::string& parts) {
    const long i = stages->InsertItem(item, wxString::Format("%d", row.stage));
    stages->SetItem(i, 1, wxString::FromUTF8(kind));
    stages->SetItem(i, 2, hz(row.f0Hz));
    stages->SetItem(i, 3, row.Q > 0 ? wxString::Format("%.4g", row.Q) : wxString("-"));
    stages->SetItem(i, 4, hz(row.fzHz));
    stages->SetItem(i, 5, wxString::FromUTF8(parts));
    ++item;
  };
  for (const auto& row : rows) {
    if (row.kind == "LC ladder") {
      // One line per element: the source, every element, the load, all of
      // stage 1 (the ladder is one stage).
      for (const auto& part : row.parts) add("ladder element", row, part);
      continue;
    }
    std::string parts;
    for (const auto& p : row.parts) parts += (parts.empty() ? "" : ",  ") + p;
    add(row.kind, row, parts);
  }
  fitStageColumns();
}

}  // namespace korvelin
