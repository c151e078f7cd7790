#pragma once
// A main window whose modal boxes are recorded instead of shown.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wxFrontend/MainWindow.h"

namespace korvelin::testing {

struct RecordedDialogs : Dialogs {
  std::vector<std::string> messages;
  std::vector<std::string> statusWhenShown;  // the status text while each box was open
  std::vector<std::string> abouts;
  std::deque<std::optional<wxString>> folderAnswers;
  std::deque<std::optional<wxString>> openAnswers, saveAnswers;
  std::vector<std::string> suggestedNames;
  wxFrame* frame = nullptr;

  void showMessage(wxWindow*, const wxString& message) override {
    messages.push_back(message.utf8_string());
    statusWhenShown.push_back(frame ? frame->GetStatusBar()->GetStatusText().utf8_string() : "");
  }
  void showAbout(wxWindow*, const wxString& text) override { abouts.push_back(text.utf8_string()); }
  std::optional<wxString> chooseFolder(wxWindow*) override {
    return next(folderAnswers);
  }
  std::optional<wxString> chooseDesignToOpen(wxWindow*) override { return next(openAnswers); }
  std::optional<wxString> chooseDesignToSave(wxWindow*, const wxString& suggested) override {
    suggestedNames.push_back(suggested.utf8_string());
    return next(saveAnswers);
  }
  static std::optional<wxString> next(std::deque<std::optional<wxString>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recorded = std::make_unique<RecordedDialogs>();
    dialogs = recorded.get();
    window = new MainWindow(std::move(recorded));
    dialogs->frame = window;
  }
  void TearDown() override { window->Destroy(); }

  std::string status() const { return window->GetStatusBar()->GetStatusText().utf8_string(); }
  std::string entry(int k) const { return window->entrys[k]->GetValue().utf8_string(); }
  // The refusal shown in the plot's place, as one line (it wraps to the plot).
  std::string shownRefusal() const {
    wxString text = window->view->refusalText->GetLabel();
    text.Replace("\n", " ");
    return text.utf8_string();
  }

  // Selects a choice the way a click does: the box changes and sends its event.
  void choose(int radio, int selection) {
    auto* box = window->radios[radio];
    box->SetSelection(selection);
    sendClick(box, wxEVT_RADIOBOX, selection);
  }

  // The event a click on `control` sends once the control holds `value`.
  static void sendClick(wxControl* control, wxEventType type, int value) {
    wxCommandEvent event(type, control->GetId());
    event.SetInt(value);
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
  }

  // Presses a button as a click would and, for "Create Netlists", waits for
  // the design running off the interface thread to answer.
  void press(wxButton* button) {
    pressOnly(button);
    window->waitForDesign();
  }
  void pressOnly(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
  }

  void menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    window->ProcessWindowEvent(event);
  }

  MainWindow* window = nullptr;
  RecordedDialogs* dialogs = nullptr;
};

}  // namespace korvelin::testing
