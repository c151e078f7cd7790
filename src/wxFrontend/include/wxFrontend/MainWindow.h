#pragma once
// The program's one window: choices, fields, output options and the calls
// into the design engine. It converts nothing: texts go to the engine as typed.
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/wx.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "korvelin/model.h"
#include "wxFrontend/design_runner.h"
#include "wxFrontend/preview_runner.h"
#include "wxFrontend/ResponseView.h"

namespace korvelin {

// The modal boxes of the window. Tests put their own in place to drive the
// handlers headless.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message box with the platform's default caption and one OK button.
  virtual void showMessage(wxWindow* parent, const wxString& message) = 0;
  // The About box: empty caption, one OK button.
  virtual void showAbout(wxWindow* parent, const wxString& text) = 0;
  // The folder chooser "Choose input directory"; no result when cancelled.
  virtual std::optional<wxString> chooseFolder(wxWindow* parent) = 0;
  // The file choosers of File > Open and File > Save As for design files;
  // no result when cancelled.
  virtual std::optional<wxString> chooseDesignToOpen(wxWindow* parent) = 0;
  virtual std::optional<wxString> chooseDesignToSave(wxWindow* parent, const wxString& suggested) = 0;
};

// The real modal boxes.
class WxDialogs : public Dialogs {
 public:
  void showMessage(wxWindow* parent, const wxString& message) override;
  void showAbout(wxWindow* parent, const wxString& text) override;
  std::optional<wxString> chooseFolder(wxWindow* parent) override;
  std::optional<wxString> chooseDesignToOpen(wxWindow* parent) override;
  std::optional<wxString> chooseDesignToSave(wxWindow* parent, const wxString& suggested) override;
};

class MainWindow : public wxFrame {
 public:
  static constexpr int kEntries = 10;

  explicit MainWindow(std::unique_ptr<Dialogs> dialogs = std::make_unique<WxDialogs>());

  // The request exactly as the controls hold it, disabled fields included.
  DesignRequest gatherRequest() const;
  // Band-pass or band-stop with an active topology: the band realisation applies.
  bool activeBandDesign() const;
  BandForm estimateBandForm() const;

  // Design files: the controls set from a file's request (the output folder
  // stays), opening and saving by path, and what the title shows.
  void applyRequest(const DesignRequest& request);
  bool openDesign(const wxString& path);
  bool saveDesign(const wxString& path);
  const wxString& designPath() const { return designPath_; }
  bool designModified() const { return modified_; }
  // The recent design files, kept in `config` when one is given (the
  // program's; tests keep theirs in memory).
  void useConfig(wxConfigBase* config);
  wxFileHistory& recentDesigns() { return history_; }

  // Whether a design is being computed; waits for it and shows its answer
  // (for tests, which press "Create Netlists" and then look).
  bool designRunning() const { return runner_.busy(); }
  // Whether the design of the fields is still being computed; waits for it
  // and shows it; how long typing waits for it before it is shown later
  // (for tests, which set no budget to see the later path).
  bool previewRunning() const { return preview_.busy(); }
  void waitForPreview() { preview_.finish(); }
  void setPreviewBudget(std::chrono::milliseconds budget) { previewBudget_ = budget; }
  // The field the shown refusal is about, marked in the form; none when the
  // fields design.
  std::optional<RequestField> markedField() const { return markedField_; }
  void waitForDesign() { runner_.finish(); }

  // Handlers (public so that tests can drive them like the event loop does).
  void OnCreate(wxCommandEvent& event);
  void OnGetN(wxCommandEvent& event);
  void OnCalcStop(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnOpenDesign(wxCommandEvent& event);
  void OnSaveDesign(wxCommandEvent& event);
  void OnSaveDesignAs(wxCommandEvent& event);
  void OnRecentDesign(wxCommandEvent& event);
  void onRadioClass(wxCommandEvent& event);
  void onRadioType(wxCommandEvent& event);
  void onRadioTopo(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void on_mouse_overN(wxMouseEvent& event);
  void on_mouse_overFC(wxMouseEvent& event);
  void on_mouse_overPatt(wxMouseEvent& event);
  void on_mouse_overSatt(wxMouseEvent& event);
  void on_mouse_overRip(wxMouseEvent& event);
  void on_mouse_overR(wxMouseEvent& event);
  void on_mouse_overLowC(wxMouseEvent& event);
  void on_mouse_overUpC(wxMouseEvent& event);
  void on_mouse_overTI(wxMouseEvent& event);
  void on_mouse_overOF(wxMouseEvent& event);

  // State, named as the rest of the program names it.
  wxString pathname;
  wxStatusBar* statbar = nullptr;
  std::array<wxRadioBox*, 4> radios{};
  std::array<wxTextCtrl*, kEntries> entrys{};
  std::array<wxStaticBitmap*, kEntries> infolabel{};
  std::array<wxStaticText*, kEntries> entryLabels{};  // greyed with their field
  wxCheckBox* kiacd = nullptr;
  wxCheckBox* ltspice = nullptr;
  wxCheckBox* plaintxt = nullptr;
  wxCheckBox* netlist = nullptr;
  wxCheckBox* kicadSch = nullptr;
  wxCheckBox* bom = nullptr;  // the bill of materials
  wxChoice* seriesChoice = nullptr;  // the standard values, "exact" first
  // How an active band design is realised: "auto", "sections", "halves";
  // enabled for band-pass and band-stop designs of an active topology.
  wxChoice* bandFormChoice = nullptr;
  // The op-amp of the active stages: its gain-bandwidth product (empty or
  // "ideal" for an ideal op-amp) and open-loop gain in dB, as typed; enabled
  // for active topologies.
  wxTextCtrl* gbwEntry = nullptr;
  wxTextCtrl* aolEntry = nullptr;
  // The pass-band gain in dB as typed, the supply ("dual", "single") and the
  // single supply's voltage as typed. The gain and the supply apply to
  // active topologies, the voltage to a single supply of one.
  wxTextCtrl* gainEntry = nullptr;
  wxChoice* supplyChoice = nullptr;
  wxTextCtrl* vsupplyEntry = nullptr;
  // The KiCad schematics' footprints ("SMD 0805" first selected) and op-amp
  // packages ("single", "dual"), by the names design files use.
  wxChoice* footprintsChoice = nullptr;
  wxChoice* opAmpPackageChoice = nullptr;
  // The "Tolerance" group, as typed: "R=1%,C=5%,L=5%", "uniform" or
  // "gaussian", the runs and the seed.
  wxTextCtrl* toleranceEntry = nullptr;
  wxChoice* distributionChoice = nullptr;
  wxTextCtrl* runsEntry = nullptr;
  wxTextCtrl* seedEntry = nullptr;
  std::array<wxButton*, 3> buttons{};
  wxButton* genButt = nullptr;
  ResponseView* view = nullptr;  // plot, written files, stage table

 private:
  wxSizer* buildLeftColumn();
  wxSizer* buildEntryColumn();
  wxSizer* buildButtonColumn();
  wxSizer* buildOptionRows();
  // The "Tolerance" group: the parts' tolerances, the distribution, the runs
  // and the seed of the spread "Show spread" draws.
  wxSizer* buildToleranceGroup();
  // Reads the group; valid settings go to the view, a refusal marks its
  // field and stands in the status bar.
  void applyTolerance();
  void buildMenu();
  void bindEvents();
  // Enables the fields the chosen class, type and topology use and shows
  // their ideal.
  void applyVisibility();
  // Enables the fields, the Bessel normalisation and the options that apply
  // to the chosen class, type and topology and disables the others.
  void enableApplicable();
  // The band realisation applies to active band designs only.
  void enableBandForm();
  // The op-amp fields apply to active topologies; the op-amp comparison to
  // those whose fields name an op-amp.
  void enableOpAmp();
  // The gain and the supply apply to active topologies, the supply voltage
  // to a single supply; a field a refusal is about stays enabled, so that
  // it can be mended (a gain typed for an active design and then refused
  // for a ladder, say).
  void enableGainAndSupply();
  void showTooltip(int entry);
  void showFailure(const StatusPair& answer);
  static wxString doneText(const std::string& message);
  void dumpInputs() const;
  // Enables or disables every control that would change the request.
  void setFormEnabled(bool enabled);
  void designDone(const DesignRequest& request, const StatusPair& answer,
                  const DesignOutcome& outcome);
  // The design of the fields as they stand, or their refusal: every change
  // of the form replaces what was shown, a written design included.
  void refreshPreview();
  void showPreviewOf(const DesignRequest& request, const DesignOutcome& outcome);
  // Shows a design whose files the engine has written, or the refusal.
  void showWrittenDesign(const DesignRequest& request, const DesignOutcome& outcome);
  // Marks the refused field (a tinted background, the refusal as its
  // tooltip) and clears the mark of every other.
  void markRefusedField(std::optional<RequestField> field, const std::string& message);
  wxTextCtrl* fieldControl(RequestField field) const;
  // Runs an estimate and writes its result into `target` (see OnGetN/OnCalcStop).
  void runEstimate(const wxString& status, const std::function<StatusPair()>& estimate, int target);

  void markModified();
  void updateTitle();
  void remember(const wxString& path);

  std::unique_ptr<Dialogs> dialogs_;
  std::optional<RequestField> markedField_;
  wxString designPath_;     // the open design file, empty for none
  bool modified_ = false;   // the form differs from the open (or a new) design
  bool applying_ = false;   // the form is being set from a file
  wxFileHistory history_{9};
  wxConfigBase* config_ = nullptr;
  // Long enough for an ordinary design to be shown as typed; a heavy one is
  // shown when it is done.
  std::chrono::milliseconds previewBudget_{200};
  PreviewRunner preview_{this, [this](const DesignRequest& request, const DesignOutcome& outcome) {
                           showPreviewOf(request, outcome);
                         }};
  DesignRunner runner_;  // last: it waits for a running design before the controls go
};

}  // namespace korvelin
