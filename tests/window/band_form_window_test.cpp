// The band realisation choice: its items, when it applies (band-pass and
// band-stop designs of an active topology), the request it gives, and the
// design files that keep it.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "design_file/design_file.h"
#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

constexpr int kClassBox = 0, kTopologyBox = 2;

class BandFormWindow : public WindowTest {
 protected:
  // Selects an item the way a click does: the choice changes and sends its event.
  void chooseForm(const char* item) {
    auto* choice = window->bandFormChoice;
    ASSERT_TRUE(choice->SetStringSelection(item)) << item;
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(choice->GetSelection());
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
  }
};

TEST_F(BandFormWindow, ListsTheFormsAutoFirst) {
  auto* choice = window->bandFormChoice;
  ASSERT_EQ(choice->GetCount(), 3u);
  EXPECT_EQ(choice->GetString(0), "auto");
  EXPECT_EQ(choice->GetString(1), "sections");
  EXPECT_EQ(choice->GetString(2), "halves");
  EXPECT_EQ(choice->GetStringSelection(), "auto");
  EXPECT_EQ(window->gatherRequest().bandForm, BandForm::automatic);
  EXPECT_FALSE(choice->IsEnabled());  // the default design is a lowpass
}

struct EnabledCase {
  const char* name;
  int fclass, ftopo;
  bool enabled;
};

void PrintTo(const EnabledCase& c, std::ostream* os) { *os << c.name; }

class BandFormEnabled : public BandFormWindow, public ::testing::WithParamInterface<EnabledCase> {};

// The topology is chosen first, then the class, and the other way round: the
// choice follows whichever box changes last.
TEST_P(BandFormEnabled, OnlyForActiveBandDesigns) {
  const auto& c = GetParam();
  choose(kTopologyBox, c.ftopo);
  choose(kClassBox, c.fclass);
  EXPECT_EQ(window->bandFormChoice->IsEnabled(), c.enabled);
  choose(kClassBox, 0);
  choose(kClassBox, c.fclass);
  choose(kTopologyBox, (c.ftopo + 1) % 3);
  choose(kTopologyBox, c.ftopo);
  EXPECT_EQ(window->bandFormChoice->IsEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Table, BandFormEnabled,
                         ::testing::Values(EnabledCase{"LowpassSallenKey", 0, 0, false},
                                           EnabledCase{"HighpassMfb", 1, 1, false},
                                           EnabledCase{"BandpassSallenKey", 2, 0, true},
                                           EnabledCase{"BandpassMfb", 2, 1, true},
                                           EnabledCase{"BandstopSallenKey", 3, 0, true},
                                           EnabledCase{"BandstopMfb", 3, 1, true},
                                           EnabledCase{"BandpassLumped", 2, 2, false},
                                           EnabledCase{"BandstopLumped", 3, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every item reaches the request; a change marks the design as changed and,
// like a new choice of class, previews again.
TEST_F(BandFormWindow, TheChosenFormReachesTheRequest) {
  choose(kClassBox, 2);
  const std::pair<const char*, BandForm> items[] = {
      {"sections", BandForm::sections}, {"halves", BandForm::halves}, {"auto", BandForm::automatic}};
  for (const auto& [item, form] : items) {
    chooseForm(item);
    EXPECT_EQ(window->gatherRequest().bandForm, form) << item;
  }
  EXPECT_EQ(window->GetTitle(), "*Korvelin");
  EXPECT_TRUE(window->view->canvas->plot().has_value());
}

// Shown for a lowpass it is disabled, yet kept: going back to a band design
// finds it as it was.
TEST_F(BandFormWindow, KeptWhileDisabled) {
  choose(kClassBox, 3);
  chooseForm("halves");
  choose(kClassBox, 0);
  EXPECT_FALSE(window->bandFormChoice->IsEnabled());
  EXPECT_EQ(window->gatherRequest().bandForm, BandForm::halves);
  choose(kClassBox, 3);
  EXPECT_TRUE(window->bandFormChoice->IsEnabled());
  EXPECT_EQ(window->bandFormChoice->GetStringSelection(), "halves");
}

class BandFormFiles : public BandFormWindow {
 protected:
  wxString file(const char* name) const { return wxString::FromUTF8((folder_.path() / name).string()); }
  schematics_test::ScratchFolder folder_;
};

TEST_F(BandFormFiles, SavedAndOpenedWithTheDesign) {
  choose(kClassBox, 2);
  chooseForm("sections");
  dialogs->saveAnswers.push_back(file("bp.korvelin"));
  menu(wxID_SAVEAS);
  const auto saved = design_file::load((folder_.path() / "bp.korvelin").string());
  ASSERT_TRUE(saved.request) << saved.error;
  EXPECT_EQ(saved.request->bandForm, BandForm::sections);

  chooseForm("halves");
  choose(kClassBox, 0);
  EXPECT_EQ(window->GetTitle(), "*bp.korvelin - Korvelin");
  dialogs->openAnswers.push_back(file("bp.korvelin"));
  menu(wxID_OPEN);
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(window->GetTitle(), "bp.korvelin - Korvelin");
  EXPECT_EQ(window->bandFormChoice->GetStringSelection(), "sections");
  EXPECT_TRUE(window->bandFormChoice->IsEnabled());  // a band-pass again
}

// A file from before the choice existed opens with "auto", whatever was chosen.
TEST_F(BandFormFiles, AnOlderFileOpensWithAuto) {
  DesignRequest old;
  old.fclass = 3;
  std::string text = design_file::toText(old);
  const std::string line = "  \"band_form\": \"auto\",\n";
  ASSERT_NE(text.find(line), std::string::npos);
  text.erase(text.find(line), line.size());
  schematics_test::writeFile(folder_.path() / "old.korvelin", text);
  choose(kClassBox, 3);
  chooseForm("halves");
  dialogs->openAnswers.push_back(file("old.korvelin"));
  menu(wxID_OPEN);
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  EXPECT_EQ(window->bandFormChoice->GetStringSelection(), "auto");
  EXPECT_EQ(window->gatherRequest().bandForm, BandForm::automatic);
}

// Locked with the rest of the form while a design runs, and afterwards
// enabled again only where it applies.
TEST_F(BandFormWindow, LockedWhileADesignRunsAndRestoredAfter) {
  const wxString folder = wxString::FromUTF8(::testing::TempDir());
  dialogs->folderAnswers.push_back(folder);
  press(window->buttons[2]);
  window->plaintxt->SetValue(true);
  choose(kClassBox, 2);
  chooseForm("halves");
  window->entrys[0]->SetValue("4");
  pressOnly(window->genButt);
  if (window->designRunning()) {
    EXPECT_FALSE(window->bandFormChoice->IsEnabled());
  }
  window->waitForDesign();
  EXPECT_EQ(window->view->stages->GetItemCount(), 4);  // written (the halves' warning aside)
  EXPECT_TRUE(window->bandFormChoice->IsEnabled());
  choose(kClassBox, 0);
  press(window->genButt);
  EXPECT_FALSE(window->bandFormChoice->IsEnabled());
}

// The design shown is the one the form asks for: band sections one row a
// section, the halves a lowpass and a highpass half.
TEST_F(BandFormFiles, TheStageTableShowsTheChosenRealisation) {
  window->pathname = wxString::FromUTF8(folder_.str());
  window->netlist->SetValue(true);
  choose(kClassBox, 2);
  window->entrys[0]->SetValue("4");
  window->entrys[6]->SetValue("1k");
  window->entrys[7]->SetValue("1.1k");
  chooseForm("sections");
  press(window->genButt);
  const auto kinds = [&] {
    std::vector<std::string> list;
    for (long i = 0; i < window->view->stages->GetItemCount(); ++i)
      list.push_back(window->view->stages->GetItemText(i, 1).utf8_string());
    return list;
  };
  const auto sections = kinds();
  ASSERT_EQ(sections.size(), 4u);
  for (const auto& kind : sections) EXPECT_EQ(kind, "band-pass (three op-amps)");
  chooseForm("halves");
  press(window->genButt);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"Sallen-Key lowpass", "Sallen-Key lowpass",
                                               "Sallen-Key highpass", "Sallen-Key highpass"}));
}

// Inside the window at its first size on a laptop screen, beside its label.
TEST_F(BandFormWindow, FitsTheWindowBelowTheStandardValues) {
  window->SetSize(wxSize(1366, 740));
  window->Layout();
  const wxRect client(wxPoint(0, 0), window->GetClientSize());
  const wxRect band = window->bandFormChoice->GetRect(), series = window->seriesChoice->GetRect();
  EXPECT_TRUE(window->bandFormChoice->IsShown());
  EXPECT_TRUE(client.Contains(band)) << band.x << "," << band.y << " " << band.width << "x" << band.height;
  EXPECT_GE(band.y, series.GetBottom());
  EXPECT_GE(band.height, series.height - 2);
  EXPECT_GE(band.width, 60);
}

}  // namespace
}  // namespace korvelin::testing
