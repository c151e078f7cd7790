// "Export…" above the plot: the plot as shown, to SVG or PNG.
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "korvelin/file_set.h"
#include "wxFrontend/ResponseView.h"

namespace korvelin {

// Returns no path when the chooser is cancelled. With wxFD_OVERWRITE_PROMPT, the chooser itself
// asks before an existing file is replaced.
std::optional<wxString> WxExportDialogs::chooseExportFile(wxWindow* parent,
                                                          const wxString& suggested) {
  wxFileDialog chooser(parent, "Export the plot", wxEmptyString, suggested,
                       "SVG drawing (*.svg)|*.svg|PNG picture (*.png)|*.png",
                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  return chooser.GetPath();
}

void WxExportDialogs::showMessage(wxWindow* parent, const wxString& message) {
  wxMessageBox(message, wxMessageBoxCaptionStr, wxOK | wxCENTRE, parent);
}

// Returns an empty string on success, else a message for the user. Only a name ending in ".png"
// (in any letter case) is written as PNG; every other name is written as SVG.
std::string ResponseView::exportPlot(const std::string& path) const {
  const auto& plot = canvas->plot();
  if (!plot) return "There is no plot to export: the fields do not describe a design yet.";
  const wxString name = wxString::FromUTF8(path);
  const wxSize size = canvas->GetClientSize();
  if (name.Lower().EndsWith(".png")) {
    const wxLogNull quiet;  // the failure is answered below, not in a log box
    // The PNG is the canvas's own rendering, pixel for pixel at its current client size.
    if (canvas->picture().ConvertToImage().SaveFile(name, wxBITMAP_TYPE_PNG)) return {};
    return "Could not write " + path + ".";
  }
  try {
    writeFileReplacing(path,
                       response::svgDocument(*plot, std::max(size.x, 320), std::max(size.y, 200)));
    return {};
  } catch (const WriteFailure& failure) {
    return failure.what();
  }
}

void ResponseView::onExport() {
  const auto& plot = canvas->plot();
  const wxString suggested =
      wxString::FromUTF8((plot ? plot->title : std::string("plot")) + ".svg");
  auto path = exportDialogs_->chooseExportFile(this, suggested);
  if (!path) return;
  const wxString lower = path->Lower();
  // A name with neither known ending gets ".svg", matching the chooser's first filter.
  if (!lower.EndsWith(".svg") && !lower.EndsWith(".png")) *path += ".svg";
  if (const auto failed = exportPlot(path->utf8_string()); !failed.empty())
    exportDialogs_->showMessage(this, wxString::FromUTF8(failed));
}

}  // namespace korvelin
