/*
 * Builds and runs the main Korvelin window: a row of radio boxes over a response plot, a column of
 * design entries with a tolerance group, and a column of estimate buttons, options, output check
 * boxes and the create button. gatherRequest reads every control into a DesignRequest, which feeds
 * the background preview (preview_), the background design run (runner_) and the synchronous
 * estimates. Edits call refreshPreview and markModified, and choices of class, type and topology
 * go through enableApplicable, which enables only the fields that design reads. While a design
 * runs the form is disabled. designDone then re-enables it and shows the written files or the
 * refusal, tinting a refused field with the message as its tooltip.
 */
#include "wxFrontend/MainWindow.h"

#include <wx/artprov.h>
#include <wx/dirdlg.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <span>

#include "Backend/Backend.h"
#include "design_file/design_file.h"
#include "korvelin/resource_path.h"
#include "series/series.h"
#include "tolerance/tolerance.h"
#include "dialog_fit.h"
#include "window_texts.h"

namespace korvelin {
namespace {

// Status-bar texts: the first while a design runs, the second once it is written, to which
// doneText may append a note.
constexpr const char* kCalculating = "Calculating filtercomponent values. Please wait";
constexpr const char* kDone = "Done! Thank you for using Korvelin";

// The control's text as UTF-8, the form in which DesignRequest and the engine take their text.
std::string text(const wxTextCtrl* entry) { return entry->GetValue().utf8_string(); }

// A choice of a value of its own type, listing its names; `value` selected.
template <typename Choice>
wxChoice* namedChoice(wxWindow* parent, std::span<const design_file::ChoiceName<Choice>> names,
                      Choice value) {
  // Items follow the order of `names`, but the selection is always matched by name, never by
  // index.
  wxArrayString items;
  for (const auto& n : names) items.Add(wxString::FromUTF8(n.name));
  auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
  // If `value` has no name in the list, nothing is selected and chosenValue later yields its
  // fallback.
  choice->SetStringSelection(wxString::FromUTF8(design_file::nameIn(names, value)));
  return choice;
}

// The value a choice made by namedChoice shows; `fallback` when none is selected.
template <typename Choice>
Choice chosenValue(const wxChoice* choice, std::span<const design_file::ChoiceName<Choice>> names,
                   Choice fallback) {
  // Maps the shown name back through the same list; an empty selection or an unknown name gives
  // `fallback`.
  return design_file::valueIn(names, choice->GetStringSelection().utf8_string()).value_or(fallback);
}

// A comfortable first size that still fits a 1366 x 768 screen with its panels.
constexpr int kWidth = 1340, kHeight = 720;
// Never smaller than the sizers' minimum: a minimum of 1200 x 800 opens the window at 1340 x 800.
wxSize fittedSize(const wxSize& minimum) {
  return {std::max(kWidth, minimum.x), std::max(kHeight, minimum.y)};
}

// The files a request has the engine write, with full paths, that exist.
std::vector<std::string> writtenFiles(const DesignRequest& r) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  // Each output flag is paired with the suffix appended to the output name; with tpath "/out",
  // tname "lp" and only kicad and bom set, the candidates are /out/lp.sch and /out/lp-bom.csv.
  const std::pair<bool, const char*> formats[] = {{r.kicad, ".sch"},    {r.kicadSch, ".kicad_sch"},
                                                  {r.spice, ".asc"},    {r.ptxt, ".txt"},
                                                  {r.netlist, ".cir"},  {r.bom, "-bom.csv"}};
  for (const auto& [chosen, suffix] : formats) {
    if (!chosen) continue;
    // The error_code overloads keep a bad path or unreadable folder from throwing; such a file is
    // just left out of the list.
    std::error_code ec;
    const fs::path file = fs::absolute(fs::path(r.tpath) / (r.tname + suffix), ec);
    if (!ec && fs::exists(file, ec)) files.push_back(file.string());
  }
  return files;
}

// Resolves a path relative to the program's resources and converts it for wx as UTF-8.
wxString resource(const char* relative) {
  return wxString::FromUTF8(resource_path(relative).string());
}

}  // namespace

// Goes through the fitting helper so the box fits the screen; the caption is wx's default message
// caption.
void WxDialogs::showMessage(wxWindow* parent, const wxString& message) {
  window::showMessageFitted(parent, message, wxMessageBoxCaptionStr, wxOK | wxCENTRE);
}

void WxDialogs::showAbout(wxWindow* parent, const wxString& text) {
  window::showMessageFitted(parent, text, wxEmptyString, wxOK);
}

// Only an existing folder can be chosen; cancelling yields nullopt, which OnSaveAs takes as no
// change.
std::optional<wxString> WxDialogs::chooseFolder(wxWindow* parent) {
  wxDirDialog chooser(parent, "Choose input directory", wxEmptyString,
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (window::showFitted(chooser, parent) != wxID_OK) return std::nullopt;
  return chooser.GetPath();
}

MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs)
    : wxFrame(nullptr, wxID_ANY, "Korvelin"), dialogs_(std::move(dialogs)) {
  // Output files go to the working directory until "Save under" picks another folder.
  pathname = wxGetCwd();
  wxBitmap iconBitmap(resource("./img/logo.ico"), wxBITMAP_TYPE_ANY);
  // A missing or unreadable icon file just leaves the default icon.
  if (iconBitmap.IsOk()) {
    wxIcon icon;
    icon.CopyFromBitmap(iconBitmap);
    SetIcon(icon);
  }
  // One status field, shared by progress, refusals and file messages.
  statbar = CreateStatusBar(1);
  SetStatusText("");

  // Every control is always shown: a choice enables and disables fields but
  // moves nothing, so a click never lands on a control that just moved.
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  // The left column takes all extra width (proportion 1); the other two keep their best widths.
  top->Add(buildLeftColumn(), 1, wxEXPAND | wxALL, 2);
  top->Add(buildEntryColumn(), 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
  top->Add(buildButtonColumn(), 0, wxEXPAND | wxALL, 4);
  // bindEvents needs every control to exist, so it runs after the three columns and the menu are
  // built.
  buildMenu();
  bindEvents();

  // Sets each field's enabled state before the first layout and before the first request is read,
  // so the first preview sees the form as it applies.
  enableApplicable();
  SetSizer(top);
  SetAutoLayout(true);
  // SetSizeHints fixes the minimum size from the sizers, which fittedSize then enlarges.
  top->SetSizeHints(this);
  SetSize(fittedSize(GetMinSize()));
  // The first design is shown before the window opens, however long it takes.
  preview_.ask(gatherRequest(), std::chrono::seconds(30));
  Show();
}

// The choices in a row above the plot, each box a few rows high (the type's
// six in two columns) so that the plot and the stage table keep the height.
wxSizer* MainWindow::buildLeftColumn() {
  // One column count per radio box, in the order of radios; each radio box needs an entry here.
  constexpr int kColumns[] = {2, 2, 1, 1};  // class, type, topology, Bessel normalisation
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* radioRow = new wxBoxSizer(wxHORIZONTAL);
  for (size_t i = 0; i < radios.size(); ++i) {
    // Labels and choices come from window::kRadios; only the first box.count choices are added.
    const auto& box = window::kRadios[i];
    wxArrayString choices;
    for (int c = 0; c < box.count; ++c) choices.Add(box.choices[c]);
    radios[i] = new wxRadioBox(this, wxID_ANY, box.label, wxDefaultPosition, wxDefaultSize,
                               choices, kColumns[i], wxRA_SPECIFY_COLS);
    radioRow->Add(radios[i], 0, wxEXPAND | wxRIGHT, 4);
  }
  column->Add(radioRow, 0, wxEXPAND);
  view = new ResponseView(this);
  // The plot takes all remaining height of the column.
  column->Add(view, 1, wxEXPAND | wxTOP, 2);
  return column;
}

// Each field under its label and information icon, at its own height.
wxSizer* MainWindow::buildEntryColumn() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // One 16x16 information bitmap shared by every label row.
  const wxBitmap info = wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_OTHER, wxSize(16, 16));
  // entryLabels, infolabel and entrys are parallel arrays indexed in window::kEntries order;
  // gatherRequest, applyRequest, enableApplicable and the tooltip handlers all rely on that order.
  for (int k = 0; k < kEntries; ++k) {
    auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
    entryLabels[k] = new wxStaticText(this, wxID_ANY, window::kEntries[k].label);
    labelRow->Add(entryLabels[k], 1, wxALIGN_CENTER_VERTICAL);
    infolabel[k] = new wxStaticBitmap(this, wxID_ANY, info);
    labelRow->Add(infolabel[k], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    // No top gap for the first row, so the column starts level with the radio row.
    column->Add(labelRow, 0, wxEXPAND | wxTOP, k == 0 ? 0 : 4);
    entrys[k] = new wxTextCtrl(this, wxID_ANY, window::kEntries[k].initial);
    column->Add(entrys[k], 0, wxEXPAND);
  }
  column->Add(buildToleranceGroup(), 0, wxEXPAND | wxTOP, 6);
  return column;
}

wxSizer* MainWindow::buildToleranceGroup() {
  // The group's controls are children of its static box, as wxStaticBoxSizer expects of its
  // contents.
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Tolerance");
  wxWindow* box = group->GetStaticBox();
  toleranceEntry = new wxTextCtrl(box, wxID_ANY, "R=1%,C=5%,L=5%");
  toleranceEntry->SetToolTip(
      "The parts' tolerances in %: R=, C= and L= (those left out keep 1, 5 and 5 %), at most "
      "50 %. \"Show spread\" above the plot draws what they do.");
  group->Add(toleranceEntry, 0, wxEXPAND | wxBOTTOM, 2);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  wxArrayString kinds;
  kinds.Add("uniform");
  kinds.Add("gaussian");
  distributionChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, kinds);
  // Starts at uniform; readSettings receives the shown name, not the index.
  distributionChoice->SetSelection(0);
  distributionChoice->SetToolTip("uniform: evenly within the tolerance; gaussian: the tolerance at 3 sigma");
  group->Add(distributionChoice, 0, wxEXPAND | wxBOTTOM, 2);
  // Runs and seed share a row narrow enough for the column's width.
  row->Add(new wxStaticText(box, wxID_ANY, "Runs"), 0, wxALIGN_CENTER_VERTICAL);
  runsEntry = new wxTextCtrl(box, wxID_ANY, "500", wxDefaultPosition, wxSize(60, -1));
  runsEntry->SetToolTip("Monte-Carlo runs, 1 to 100000");
  row->Add(runsEntry, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
  row->Add(new wxStaticText(box, wxID_ANY, "Seed"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  seedEntry = new wxTextCtrl(box, wxID_ANY, "1", wxDefaultPosition, wxSize(44, -1));
  seedEntry->SetToolTip("The same seed draws the same parts");
  row->Add(seedEntry, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
  group->Add(row, 0, wxEXPAND);
  // Every keystroke in the three fields and every change of distribution re-reads the whole group.
  for (auto* entry : {toleranceEntry, runsEntry, seedEntry})
    entry->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { applyTolerance(); });
  distributionChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { applyTolerance(); });
  return group;
}

void MainWindow::applyTolerance() {
  // All four settings go as raw text; readSettings returns either Settings or a refusal string.
  const tolerance::SettingsText text{toleranceEntry->GetValue().utf8_string(),
                                     distributionChoice->GetStringSelection().utf8_string(),
                                     runsEntry->GetValue().utf8_string(),
                                     seedEntry->GetValue().utf8_string()};
  const auto read = tolerance::readSettings(text);
  const auto* refusal = std::get_if<std::string>(&read);
  // The refusal begins with the name of its field.
  const std::pair<wxTextCtrl*, const char*> fields[] = {
      {toleranceEntry, "Tolerance:"}, {runsEntry, "Runs:"}, {seedEntry, "Seed:"}};
  // A field is tinted only if the refusal starts with its name, and every other field loses an
  // earlier tint: a refusal starting "Runs:" tints runsEntry and clears the other two. The
  // distribution choice has no prefix and is never tinted.
  for (const auto& [entry, name] : fields) {
    const bool marked = refusal && refusal->rfind(name, 0) == 0;
    entry->SetBackgroundColour(marked ? wxColour(255, 215, 215) : wxNullColour);
    entry->Refresh();
  }
  // A refusal leaves the plot's tolerance as it was; only accepted settings reach the view.
  if (refusal) return SetStatusText(wxString::FromUTF8(*refusal));
  SetStatusText(wxEmptyString);
  view->setTolerance(std::get<tolerance::Settings>(read));
}

// The estimates and the folder on top, the design's options, the output
// choices in two columns and "Create Netlists" last.
wxSizer* MainWindow::buildButtonColumn() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // The labels are in the order bindEvents binds: buttons[0] to OnGetN, [1] to OnCalcStop, [2] to
  // OnSaveAs.
  const char* labels[] = {"Get minimum n", "Calculate stop-band attenuation", "Save under"};
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i] = new wxButton(this, wxID_ANY, labels[i]);
    column->Add(buttons[i], 0, wxEXPAND | wxBOTTOM, 2);
  }
  column->Add(buildOptionRows(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
  column->Add(new wxStaticText(this, wxID_ANY, "Output Options:"), 0, wxALL, 2);
  kiacd = new wxCheckBox(this, wxID_ANY, "KiCAD");
  ltspice = new wxCheckBox(this, wxID_ANY, "LTspice");
  plaintxt = new wxCheckBox(this, wxID_ANY, "Textfile");
  netlist = new wxCheckBox(this, wxID_ANY, "SPICE netlist");
  kicadSch = new wxCheckBox(this, wxID_ANY, "KiCad 6+");
  bom = new wxCheckBox(this, wxID_ANY, "Bill of materials");
  // Two columns, no wider than the options above: the plot keeps its width.
  auto* boxes = new wxGridSizer(2, 2, 4);
  for (auto* box : {kiacd, kicadSch, ltspice, plaintxt, netlist, bom}) boxes->Add(box, 0, wxEXPAND);
  column->Add(boxes, 0, wxEXPAND | wxALL, 2);
  genButt = new wxButton(this, wxID_ANY, "Create Netlists");
  // Twice its natural height, with the width left to the sizer.
  genButt->SetMinSize(wxSize(-1, 2 * genButt->GetBestSize().y));
  column->Add(genButt, 0, wxEXPAND | wxTOP, 8);
  return column;
}

// The design's options, label beside field.
wxSizer* MainWindow::buildOptionRows() {
  auto* optionRows = new wxFlexGridSizer(2);
  // Only the field column grows, so the labels keep their width.
  optionRows->AddGrowableCol(1);
  const auto addOption = [&](const char* label, wxWindow* field) {
    optionRows->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    optionRows->Add(field, 1, wxEXPAND | wxALL, 2);
  };
  wxArrayString seriesNames;
  for (const auto& name : series::names()) seriesNames.Add(name);
  seriesChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, seriesNames);
  // The first name of series::names() is the starting series; applyRequest later selects by name.
  seriesChoice->SetSelection(0);
  addOption("Standard values:", seriesChoice);
  // Each option starts at a default-constructed DesignRequest's value, so the form opens with the
  // request's defaults; the band form starts at automatic.
  bandFormChoice = namedChoice(this, design_file::bandFormNames(), BandForm::automatic);
  bandFormChoice->SetToolTip(
      "How an active band-pass or band-stop design is realised: second-order band sections, "
      "lowpass and highpass halves, or automatically the halves where they meet the band "
      "transform, else the sections.");
  addOption("Band realisation:", bandFormChoice);
  gbwEntry = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(DesignRequest{}.gbw));
  gbwEntry->SetHint("ideal");
  gbwEntry->SetToolTip(window::kGbwTooltip);
  addOption(window::kGbwLabel, gbwEntry);
  aolEntry = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(DesignRequest{}.aol));
  aolEntry->SetToolTip(window::kAolTooltip);
  addOption(window::kAolLabel, aolEntry);
  gainEntry = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(DesignRequest{}.gain));
  gainEntry->SetToolTip(window::kGainTooltip);
  addOption(window::kGainLabel, gainEntry);
  supplyChoice = namedChoice(this, design_file::supplyNames(), DesignRequest{}.supply);
  supplyChoice->SetToolTip(window::kSupplyTooltip);
  addOption(window::kSupplyLabel, supplyChoice);
  vsupplyEntry = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(DesignRequest{}.vsupply));
  vsupplyEntry->SetToolTip(window::kVsupplyTooltip);
  addOption(window::kVsupplyLabel, vsupplyEntry);
  footprintsChoice = namedChoice(this, design_file::footprintsNames(), DesignRequest{}.footprints);
  footprintsChoice->SetToolTip(
      "The footprints the KiCad schematics give their parts, from KiCad's own libraries: "
      "surface-mount resistors and capacitors of one size (SOIC-8 op-amps), or through hole "
      "(axial resistors, box film capacitors, DIP-8 op-amps); the sources get pin headers.");
  addOption("Footprints:", footprintsChoice);
  opAmpPackageChoice =
      namedChoice(this, design_file::opAmpPackageNames(), DesignRequest{}.opAmpPackage);
  opAmpPackageChoice->SetToolTip(
      "How the KiCad schematics package their op-amps: one or two in each 8-pin package.");
  addOption("Op-amp package:", opAmpPackageChoice);
  return optionRows;
}

void MainWindow::buildMenu() {
  auto* file = new wxMenu;
  file->Append(wxID_OPEN, "&Open...\tCtrl+O", "Open a design file (.korvelin)");
  file->Append(wxID_SAVE, "&Save\tCtrl+S", "Save the design in its file");
  file->Append(wxID_SAVEAS, "Save &As...\tCtrl+Shift+S", "Save the design in a new file");
  auto* recent = new wxMenu;
  file->AppendSubMenu(recent, "Open &Recent", "Design files opened or saved lately");
  // The history fills this submenu with items whose ids run from wxID_FILE1, which bindEvents
  // routes to OnRecentDesign.
  history_.UseMenu(recent);
  file->AppendSeparator();
  file->Append(wxID_EXIT, "E&xit", " Terminate the program");
  auto* about = new wxMenu;
  about->Append(wxID_ABOUT, "&Version", "Version information and Contact Link");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(about, "&About");
  SetMenuBar(bar);
}

void MainWindow::bindEvents() {
  genButt->Bind(wxEVT_BUTTON, &MainWindow::OnCreate, this);
  buttons[0]->Bind(wxEVT_BUTTON, &MainWindow::OnGetN, this);
  buttons[1]->Bind(wxEVT_BUTTON, &MainWindow::OnCalcStop, this);
  buttons[2]->Bind(wxEVT_BUTTON, &MainWindow::OnSaveAs, this);
  radios[0]->Bind(wxEVT_RADIOBOX, &MainWindow::onRadioClass, this);
  radios[1]->Bind(wxEVT_RADIOBOX, &MainWindow::onRadioType, this);
  radios[2]->Bind(wxEVT_RADIOBOX, &MainWindow::onRadioTopo, this);
  using Handler = void (MainWindow::*)(wxMouseEvent&);
  // One handler per entry in window::kEntries order; each sets its icon's tooltip when the mouse
  // moves over it.
  constexpr Handler tooltipHandlers[kEntries] = {
      &MainWindow::on_mouse_overN,    &MainWindow::on_mouse_overFC,
      &MainWindow::on_mouse_overPatt, &MainWindow::on_mouse_overSatt,
      &MainWindow::on_mouse_overRip,  &MainWindow::on_mouse_overR,
      &MainWindow::on_mouse_overLowC, &MainWindow::on_mouse_overUpC,
      &MainWindow::on_mouse_overTI,   &MainWindow::on_mouse_overOF};
  for (int k = 0; k < kEntries; ++k) infolabel[k]->Bind(wxEVT_MOTION, tooltipHandlers[k], this);
  // Any entry edit asks for a new preview.
  for (auto* entry : entrys) entry->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { refreshPreview(); });
  for (auto* entry : {gbwEntry, aolEntry})
    entry->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
      markModified();
      enableOpAmp();
      refreshPreview();
      e.Skip();
    });
  for (auto* entry : {gainEntry, vsupplyEntry})
    entry->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
      markModified();
      refreshPreview();
      e.Skip();
    });
  // Switching between single and dual supply enables or disables the supply voltage field.
  supplyChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
    markModified();
    enableGainAndSupply();
    refreshPreview();
    e.Skip();
  });
  radios[window::kBesselRadio]->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { refreshPreview(); });
  // What the files would hold changes with every other choice too: the
  // written design and its "Written:" line give way to the preview.
  const auto refreshOn = [this](wxEvent& e) {
    refreshPreview();
    e.Skip();
  };
  for (auto* box : {kiacd, kicadSch, ltspice, plaintxt, netlist, bom}) box->Bind(wxEVT_CHECKBOX, refreshOn);
  for (auto* choice : {seriesChoice, footprintsChoice, opAmpPackageChoice})
    choice->Bind(wxEVT_CHOICE, refreshOn);
  Bind(wxEVT_MENU, &MainWindow::OnExit, this, wxID_EXIT);
  Bind(wxEVT_MENU, &MainWindow::OnOpenDesign, this, wxID_OPEN);
  Bind(wxEVT_MENU, &MainWindow::OnSaveDesign, this, wxID_SAVE);
  Bind(wxEVT_MENU, &MainWindow::OnSaveDesignAs, this, wxID_SAVEAS);
  // The whole range of history ids goes to one handler, which derives the index from the id.
  Bind(wxEVT_MENU, &MainWindow::OnRecentDesign, this, wxID_FILE1, wxID_FILE9);
  // Every change of the form marks the design as changed.
  for (auto* entry : entrys) entry->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { markModified(); e.Skip(); });
  for (auto* radio : radios) radio->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) { markModified(); e.Skip(); });
  for (auto* box : {kiacd, kicadSch, ltspice, plaintxt, netlist, bom})
    box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { markModified(); e.Skip(); });
  for (auto* choice : {seriesChoice, footprintsChoice, opAmpPackageChoice})
    choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { markModified(); e.Skip(); });
  bandFormChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
    markModified();
    refreshPreview();
    e.Skip();
  });
  Bind(wxEVT_MENU, &MainWindow::OnAbout, this, wxID_ABOUT);
}

// Reads the whole form, enabled or not: a disabled field's text still goes into the request.
DesignRequest MainWindow::gatherRequest() const {
  DesignRequest r;
  // Radio selections are passed as plain indices.
  r.fclass = radios[0]->GetSelection();
  r.ftype = radios[1]->GetSelection();
  r.ftopo = radios[2]->GetSelection();
  r.op = radios[3]->GetSelection();
  // Same order as window::kEntries and as applyRequest's list; the last entry is the output name.
  std::string* fields[kEntries] = {&r.order, &r.fc,      &r.fs,      &r.att,  &r.rip,
                                   &r.CV,    &r.lcorner, &r.ucorner, &r.timp, &r.tname};
  for (int k = 0; k < kEntries; ++k) *fields[k] = text(entrys[k]);
  r.kicad = kiacd->GetValue();
  r.spice = ltspice->GetValue();
  r.ptxt = plaintxt->GetValue();
  r.netlist = netlist->GetValue();
  r.kicadSch = kicadSch->GetValue();
  r.bom = bom->GetValue();
  // The folder chosen by "Save under", or the working directory.
  r.tpath = pathname.utf8_string();
  r.series = seriesChoice->GetStringSelection().utf8_string();
  r.bandForm = chosenValue(bandFormChoice, design_file::bandFormNames(), BandForm::automatic);
  // With nothing selected, the default-constructed request's value stays.
  r.footprints = chosenValue(footprintsChoice, design_file::footprintsNames(), r.footprints);
  r.opAmpPackage = chosenValue(opAmpPackageChoice, design_file::opAmpPackageNames(), r.opAmpPackage);
  r.gbw = text(gbwEntry);
  r.aol = text(aolEntry);
  r.gain = text(gainEntry);
  r.supply = chosenValue(supplyChoice, design_file::supplyNames(), r.supply);
  r.vsupply = text(vsupplyEntry);
  return r;
}

// Prints the form to standard output; OnCreate calls it before each design run.
void MainWindow::dumpInputs() const {
  std::cout << "Entry Fields:\n";
  for (const auto* entry : entrys) std::cout << text(entry) << '\n';
  std::cout << "Radio Buttons:\n";
  for (const auto* radio : radios) std::cout << radio->GetSelection() << '\n';
  std::cout << "Checkbuttons:\n"
            << kiacd->GetValue() << '\n'
            << ltspice->GetValue() << '\n'
            << plaintxt->GetValue() << '\n'
            << netlist->GetValue() << '\n'
            << kicadSch->GetValue() << '\n'
            << bom->GetValue() << '\n';
  std::cout << "Outputpath:\n" << pathname.utf8_string() << std::endl;
}

// A successful answer may carry a note after its first line (an even-order
// ladder with zeros realises the modified response): it follows the thanks.
wxString MainWindow::doneText(const std::string& message) {
  // The first line is dropped and trailing newlines trimmed: "ok\nnote\n" gives "Done! Thank you
  // for using Korvelin. note", while "ok" gives the plain thanks.
  const auto newline = message.find('\n');
  std::string note = newline == std::string::npos ? "" : message.substr(newline + 1);
  while (!note.empty() && note.back() == '\n') note.pop_back();
  if (note.empty()) return kDone;
  return wxString::FromUTF8(std::string(kDone) + ". " + note);
}

// A failure goes both to the status bar and to a modal message.
void MainWindow::showFailure(const StatusPair& answer) {
  const wxString message = wxString::FromUTF8(answer.message);
  SetStatusText(message);
  dialogs_->showMessage(this, message);
}

// The form is read once, here; the design runs off the interface thread and
// the controls that would change the request wait for its answer.
void MainWindow::OnCreate(wxCommandEvent&) {
  // A second click while a design runs is ignored.
  if (runner_.busy()) return;
  preview_.forget();  // the written design is shown, not a preview still computed
  dumpInputs();
  SetStatusText(kCalculating);
  // Disabling before reading keeps the form from changing between the read and the answer.
  setFormEnabled(false);
  wxBeginBusyCursor();
  const DesignRequest request = gatherRequest();
  // The request is captured by value, so designDone shows the files of exactly the request that
  // ran; the last argument tells the runner whether the plot wants a tolerance spread.
  runner_.start(
      request, this,
      [this, request](const StatusPair& answer, const DesignOutcome& outcome) {
        designDone(request, answer, outcome);
      },
      view->spreadAsked());
}

void MainWindow::designDone(const DesignRequest& request, const StatusPair& answer,
                            const DesignOutcome& outcome) {
  // The busy cursor and disabled form of OnCreate are undone first, so an error dialog opens over
  // a usable window.
  wxEndBusyCursor();
  setFormEnabled(true);
  showWrittenDesign(request, outcome);
  // A design that was written answers -1 for its warnings; only a refusal
  // or a failure has no table.
  if (answer.code == -1) {
    showFailure(answer);
  } else {
    SetStatusText(doneText(answer.message));
  }
}

// Covers the controls that feed the request; the tolerance group is not touched here.
void MainWindow::setFormEnabled(bool enabled) {
  for (auto* radio : radios) radio->Enable(enabled);
  for (auto* entry : entrys) entry->Enable(enabled);
  for (auto* button : buttons) button->Enable(enabled);
  for (auto* box : {kiacd, kicadSch, ltspice, plaintxt, netlist, bom}) box->Enable(enabled);
  seriesChoice->Enable(enabled);
  genButt->Enable(enabled);
  // On enabling, enableApplicable decides each field instead of enabling all, so fields that do
  // not apply stay disabled.
  if (enabled) {
    enableApplicable();
  } else {
    bandFormChoice->Disable();
    gbwEntry->Disable();
    aolEntry->Disable();
    gainEntry->Disable();
    supplyChoice->Disable();
    vsupplyEntry->Disable();
    // Only the box: the curves shown stay until the new design replaces them.
    view->compare->Disable();
  }
}

bool MainWindow::activeBandDesign() const {
  // Classes 2 and 3 are the band ones and topology 2 the lumped one, as enableApplicable also
  // counts them.
  const bool band = radios[0]->GetSelection() == 2 || radios[0]->GetSelection() == 3;
  return band && radios[2]->GetSelection() != 2;
}

void MainWindow::enableBandForm() { bandFormChoice->Enable(activeBandDesign()); }

void MainWindow::enableOpAmp() {
  // The op-amp fields apply to every topology but 2; the comparison also needs requestOpAmp to
  // accept the current request.
  const bool active = radios[2]->GetSelection() != 2;
  gbwEntry->Enable(active);
  aolEntry->Enable(active);
  view->enableComparison(active && requestOpAmp(gatherRequest()).has_value());
}

void MainWindow::enableGainAndSupply() {
  const bool active = radios[2]->GetSelection() != 2;
  const bool single =
      chosenValue(supplyChoice, design_file::supplyNames(), SupplyKind::dual) == SupplyKind::single;
  // A field marked as refused stays enabled even where it does not apply, so it can be mended;
  // markRefusedField calls this again whenever the mark changes.
  gainEntry->Enable(active || markedField_ == RequestField::gain);
  supplyChoice->Enable(active);
  vsupplyEntry->Enable((active && single) || markedField_ == RequestField::vsupply);
}

// The estimates answer for the realisation the design would get: the chosen
// one for an active band design, the band transform for every other.
BandForm MainWindow::estimateBandForm() const {
  // The full request is read only for its band form.
  return activeBandDesign() ? gatherRequest().bandForm : BandForm::automatic;
}

void MainWindow::showWrittenDesign(const DesignRequest& request, const DesignOutcome& outcome) {
  // Marking comes first, so a refused field is tinted whether the result shows as a preview or a
  // design.
  markRefusedField(outcome.refusedField, outcome.answer.message);
  // Files are looked up on disk, so only files that exist after the run are listed.
  const auto files = writtenFiles(request);
  // Refused or failed: the refusal in the plot's place, never the last view.
  if (files.empty() || outcome.table.empty()) return view->showPreview(request, outcome);
  view->showDesign(request, outcome, files);
}

void MainWindow::refreshPreview() {
  // The status spoke of what was shown before: a design written, a refusal.
  SetStatusText("");
  // When ask returns false within previewBudget_, the plot shows that it is computing rather than
  // an outdated result.
  if (!preview_.ask(gatherRequest(), previewBudget_)) view->showComputing();
}

void MainWindow::showPreviewOf(const DesignRequest& request, const DesignOutcome& outcome) {
  // Shows a preview result and marks any field it refused.
  view->showPreview(request, outcome);
  markRefusedField(outcome.refusedField, outcome.answer.message);
}

wxTextCtrl* MainWindow::fieldControl(RequestField field) const {
  switch (field) {
    case RequestField::gbw: return gbwEntry;
    case RequestField::aol: return aolEntry;
    case RequestField::gain: return gainEntry;
    case RequestField::vsupply: return vsupplyEntry;
    // Relies on the remaining RequestField enumerators having the values 0 to kEntries - 1 in the
    // entries' order.
    default: return entrys[static_cast<std::size_t>(field)];  // the entries in the window's order
  }
}

void MainWindow::markRefusedField(std::optional<RequestField> field, const std::string& message) {
  // Returns early only when nothing is marked and nothing is to be marked; marking the same field
  // again still redoes it, so the tooltip shows the newest message.
  if (markedField_ == field && !field) return;
  if (markedField_) {
    wxTextCtrl* marked = fieldControl(*markedField_);
    // The old mark is cleared first; the new one may be on the same control.
    marked->SetBackgroundColour(wxNullColour);
    // The option fields have tooltips of their own; the entries have their
    // information icons.
    const std::pair<const wxTextCtrl*, const char*> tooltips[] = {
        {gbwEntry, window::kGbwTooltip},
        {aolEntry, window::kAolTooltip},
        {gainEntry, window::kGainTooltip},
        {vsupplyEntry, window::kVsupplyTooltip}};
    const auto own = std::find_if(std::begin(tooltips), std::end(tooltips),
                                  [marked](const auto& t) { return t.first == marked; });
    // An option field gets its usual tooltip back; an entry loses the refusal tooltip, its help
    // being on its icon.
    if (own != std::end(tooltips)) marked->SetToolTip(own->second);
    else marked->UnsetToolTip();
    marked->Refresh();
  }
  markedField_ = field;
  if (field) {
    wxTextCtrl* refused = fieldControl(*field);
    refused->SetBackgroundColour(window::kRefusedFieldColour);
    refused->SetToolTip(wxString::FromUTF8(message));
    refused->Refresh();
  }
  // A refused gain or supply voltage is enabled to be mended, and disabled
  // again once it no longer is refused where it does not apply.
  if (runner_.busy()) return;
  enableGainAndSupply();
}

void MainWindow::runEstimate(const wxString& status, const std::function<StatusPair()>& estimate,
                             int target) {
  SetStatusText(status);
  // The estimate runs synchronously on the interface thread; the window does not respond until it
  // returns.
  const StatusPair answer = estimate();
  if (answer.code == -1) {
    showFailure(answer);
  } else {
    // SetValue sends a text event, so the estimate marks the design modified and refreshes the
    // preview like typed text.
    entrys[target]->SetValue(wxString::FromUTF8(answer.message));
  }
  SetStatusText("");
}

void MainWindow::OnGetN(wxCommandEvent&) {
  // Reads only what getN needs; entry indices follow window::kEntries (1 fc, 2 fs, 3 att, 4 rip, 6
  // and 7 the corners), and the answer goes to entry 0, the order.
  const int type = radios[1]->GetSelection();
  const int fclass = radios[0]->GetSelection();
  const int bessel = radios[window::kBesselRadio]->GetSelection();
  const auto att = text(entrys[3]), fc = text(entrys[1]), fs = text(entrys[2]);
  const auto rip = text(entrys[4]), lower = text(entrys[6]), upper = text(entrys[7]);
  const BandForm form = estimateBandForm();
  runEstimate("Calculating \"n\"",
              [&] { return getN(fc, fs, att, type, fclass, rip, lower, upper, bessel, form); }, 0);
}

void MainWindow::OnCalcStop(wxCommandEvent&) {
  const int type = radios[1]->GetSelection();
  const int fclass = radios[0]->GetSelection();
  const int bessel = radios[window::kBesselRadio]->GetSelection();
  // Same inputs as OnGetN plus the order from entry 0; the current attenuation is passed too, and
  // the answer replaces it in entry 3.
  const auto order = text(entrys[0]), fc = text(entrys[1]), fs = text(entrys[2]);
  const auto att = text(entrys[3]), rip = text(entrys[4]);
  const auto lower = text(entrys[6]), upper = text(entrys[7]);
  const BandForm form = estimateBandForm();
  runEstimate("Calculating \"stopband attenuation\"", [&] {
    return getSatt(fc, fs, order, type, fclass, rip, lower, upper, att, bessel, form);
  }, 3);
}

void MainWindow::OnSaveAs(wxCommandEvent&) {
  // Cancelling keeps the current folder.
  const auto folder = dialogs_->chooseFolder(this);
  if (!folder) return;
  pathname = *folder;
  SetStatusText("Output directory set to: " + pathname);
}

// The fields a design of the chosen class, type and topology reads are
// enabled, the others disabled. A disabled field keeps its text and the
// request still carries it, as it always has; it just does not apply.
void MainWindow::enableApplicable() {
  const int fclass = radios[0]->GetSelection();
  const int type = radios[1]->GetSelection();
  const bool lumped = radios[2]->GetSelection() == 2;
  const bool band = fclass == 2 || fclass == 3;
  const bool rippleType = type == 2 || type == 4;  // Chebyshev I, elliptic
  const bool applies[kEntries] = {true,  !band,   true, true,   rippleType,
                                  !lumped, band,  band, lumped, true};
  for (int k = 0; k < kEntries; ++k) {
    entrys[k]->Enable(applies[k]);
    entryLabels[k]->Enable(applies[k]);
  }
  // The Bessel normalisation applies only to type 1.
  radios[window::kBesselRadio]->Enable(type == 1);
  opAmpPackageChoice->Enable(!lumped);
  // The option fields follow the entries, as they read the radios just set.
  enableBandForm();
  enableOpAmp();
  enableGainAndSupply();
}

void MainWindow::applyVisibility() {
  // Every radio change and every loaded request passes here; enabling comes first, so the preview
  // is asked of the form as it now applies.
  enableApplicable();
  refreshPreview();
}

void MainWindow::onRadioClass(wxCommandEvent&) { applyVisibility(); }
void MainWindow::onRadioType(wxCommandEvent&) { applyVisibility(); }
void MainWindow::onRadioTopo(wxCommandEvent&) { applyVisibility(); }

void MainWindow::OnExit(wxCommandEvent&) { Close(true); }

void MainWindow::OnAbout(wxCommandEvent&) { dialogs_->showAbout(this, window::kAboutText); }

void MainWindow::showTooltip(int entry) {
  // The tooltip is set on each mouse move over the icon rather than once at construction.
  infolabel[entry]->SetToolTip(wxString::FromUTF8(window::kTooltips[entry]));
}

void MainWindow::on_mouse_overN(wxMouseEvent&) { showTooltip(0); }
void MainWindow::on_mouse_overFC(wxMouseEvent&) { showTooltip(1); }
void MainWindow::on_mouse_overPatt(wxMouseEvent&) { showTooltip(2); }
void MainWindow::on_mouse_overSatt(wxMouseEvent&) { showTooltip(3); }
void MainWindow::on_mouse_overRip(wxMouseEvent&) { showTooltip(4); }
void MainWindow::on_mouse_overR(wxMouseEvent&) { showTooltip(5); }
void MainWindow::on_mouse_overLowC(wxMouseEvent&) { showTooltip(6); }
void MainWindow::on_mouse_overUpC(wxMouseEvent&) { showTooltip(7); }
void MainWindow::on_mouse_overTI(wxMouseEvent&) { showTooltip(8); }
void MainWindow::on_mouse_overOF(wxMouseEvent&) { showTooltip(9); }

}  // namespace korvelin
