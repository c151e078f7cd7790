// File > Open, Save, Save As and Open Recent: design files in the window,
// and the title that names the open file and says whether it changed.
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <algorithm>

#include "design_file/design_file.h"
#include "dialog_fit.h"
#include "window_texts.h"
#include "wxFrontend/MainWindow.h"

namespace korvelin {

// Only an existing file can be opened; cancelling yields nullopt, and OnOpenDesign then does
// nothing.
std::optional<wxString> WxDialogs::chooseDesignToOpen(wxWindow* parent) {
  wxFileDialog chooser(parent, "Open a design", wxEmptyString, wxEmptyString,
                       "Korvelin designs (*.korvelin)|*.korvelin|All files|*",
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (window::showFitted(chooser, parent) != wxID_OK) return std::nullopt;
  return chooser.GetPath();
}

std::optional<wxString> WxDialogs::chooseDesignToSave(wxWindow* parent, const wxString& suggested) {
  // wx asks before overwriting an existing file; `suggested` pre-fills the name.
  wxFileDialog chooser(parent, "Save the design", wxEmptyString, suggested,
                       "Korvelin designs (*.korvelin)|*.korvelin", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (window::showFitted(chooser, parent) != wxID_OK) return std::nullopt;
  return chooser.GetPath();
}

void MainWindow::applyRequest(const DesignRequest& r) {
  // applying_ keeps markModified from marking the loaded design as changed while the controls are
  // set.
  applying_ = true;
  const int choices[] = {r.fclass, r.ftype, r.ftopo, r.op};
  for (std::size_t i = 0; i < radios.size(); ++i)
    radios[i]->SetSelection(std::clamp(choices[i], 0, static_cast<int>(radios[i]->GetCount()) - 1));
  const std::string* fields[kEntries] = {&r.order, &r.fc,      &r.fs,      &r.att,  &r.rip,
                                         &r.CV,    &r.lcorner, &r.ucorner, &r.timp, &r.tname};
  // ChangeValue, unlike SetValue, sends no text event, so filling the entries neither asks a
  // preview per field nor marks the design modified.
  for (int k = 0; k < kEntries; ++k) entrys[k]->ChangeValue(wxString::FromUTF8(*fields[k]));
  kiacd->SetValue(r.kicad);
  ltspice->SetValue(r.spice);
  plaintxt->SetValue(r.ptxt);
  netlist->SetValue(r.netlist);
  kicadSch->SetValue(r.kicadSch);
  bom->SetValue(r.bom);
  seriesChoice->SetStringSelection(wxString::FromUTF8(r.series));
  bandFormChoice->SetStringSelection(design_file::bandFormName(r.bandForm));
  footprintsChoice->SetStringSelection(design_file::footprintsName(r.footprints));
  opAmpPackageChoice->SetStringSelection(design_file::opAmpPackageName(r.opAmpPackage));
  gbwEntry->ChangeValue(wxString::FromUTF8(r.gbw));
  aolEntry->ChangeValue(wxString::FromUTF8(r.aol));
  gainEntry->ChangeValue(wxString::FromUTF8(r.gain));
  supplyChoice->SetStringSelection(design_file::nameIn(design_file::supplyNames(), r.supply));
  vsupplyEntry->ChangeValue(wxString::FromUTF8(r.vsupply));
  applying_ = false;
  // One enabling pass and one preview once every control is set.
  applyVisibility();
}

bool MainWindow::openDesign(const wxString& path) {
  const auto loaded = design_file::load(path.utf8_string());
  // A failed load leaves the form, the path and the title as they were.
  if (!loaded.request) {
    showFailure({-1, loaded.error});
    return false;
  }
  applyRequest(*loaded.request);
  designPath_ = path;
  // The form now matches the file, so it counts as unchanged.
  modified_ = false;
  remember(path);
  updateTitle();
  SetStatusText("Opened " + path);
  return true;
}

bool MainWindow::saveDesign(const wxString& path) {
  // An empty string from save means success.
  const std::string failure = design_file::save(path.utf8_string(), gatherRequest());
  if (!failure.empty()) {
    showFailure({-1, failure});
    return false;
  }
  designPath_ = path;
  modified_ = false;
  remember(path);
  updateTitle();
  SetStatusText("Saved " + path);
  return true;
}

void MainWindow::OnOpenDesign(wxCommandEvent&) {
  if (const auto path = dialogs_->chooseDesignToOpen(this)) openDesign(*path);
}

void MainWindow::OnSaveDesign(wxCommandEvent& event) {
  // With no file yet, Save behaves as Save As.
  if (designPath_.empty()) return OnSaveDesignAs(event);
  saveDesign(designPath_);
}

// The file's name suggested is the output name; ".korvelin" is added when the
// chosen name lacks it.
void MainWindow::OnSaveDesignAs(wxCommandEvent&) {
  // entrys[kEntries - 1] is the output name, so an output name "lp" suggests "lp.korvelin".
  const wxString suggested = entrys[kEntries - 1]->GetValue() + design_file::kSuffix;
  auto path = dialogs_->chooseDesignToSave(this, suggested);
  if (!path) return;
  if (!path->EndsWith(design_file::kSuffix)) *path += design_file::kSuffix;
  saveDesign(*path);
}

void MainWindow::OnRecentDesign(wxCommandEvent& event) {
  // Ids beyond the history's current count are ignored.
  const int index = event.GetId() - wxID_FILE1;
  if (index < 0 || static_cast<std::size_t>(index) >= history_.GetCount()) return;
  const wxString path = history_.GetHistoryFile(index);
  // A file that no longer opens is dropped from the list, and with a config the shortened list is
  // stored.
  if (!openDesign(path)) {
    history_.RemoveFileFromHistory(index);
    if (config_) history_.Save(*config_);
  }
}

// Without a config the history lives only in memory.
void MainWindow::useConfig(wxConfigBase* config) {
  config_ = config;
  if (config_) history_.Load(*config_);
}

void MainWindow::remember(const wxString& path) {
  // Stored as an absolute path, so the entry works whatever the working directory later is.
  history_.AddFileToHistory(wxFileName(path).GetAbsolutePath());
  if (!config_) return;
  history_.Save(*config_);
  // Flush writes the config now rather than leaving it to a later point.
  config_->Flush();
}

void MainWindow::markModified() {
  // Only the first change after start, open or save updates the title.
  if (applying_ || modified_) return;
  modified_ = true;
  updateTitle();
}

// "Korvelin", "name.korvelin - Korvelin", a leading "*" when changed.
void MainWindow::updateTitle() {
  // With designPath_ "/d/lp.korvelin" and unsaved changes, the title is "*lp.korvelin - Korvelin".
  wxString title = designPath_.empty() ? wxString("Korvelin")
                                       : wxFileName(designPath_).GetFullName() + " - Korvelin";
  SetTitle(modified_ ? "*" + title : title);
}

}  // namespace korvelin
