// The main window driven headless: defaults, which fields apply, the request it
// gathers and how it reports the engine's answers.
#include <wx/filename.h>

#include "korvelin/version.h"
#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

// kRipple, kLower, kUpper and kImpedance index MainWindow's entrys array (ripple 4, lower corner
// 6, upper corner 7, impedance 8), while kBessel indexes radios; each constant must be used with
// its own array.
constexpr int kRipple = 4, kLower = 6, kUpper = 7, kImpedance = 8, kBessel = 3;

TEST_F(WindowTest, StartsWithTheDefaults) {
  EXPECT_EQ(window->GetTitle(), "Korvelin");
  // The defaults follow the order of entrys, so defaults[k] belongs to entrys[k]; the array must
  // hold at least MainWindow::kEntries texts because the loop reads one for each entry.
  const char* defaults[] = {"2", "1k", "10k", "60", "1", "10k", "1k", "2k", "50", "MyFilter"};
  for (int k = 0; k < MainWindow::kEntries; ++k) EXPECT_EQ(entry(k), defaults[k]) << k;
  // Every radio box starts on its first choice, which is the baseline that the visibility table
  // below measures from.
  for (auto* radio : window->radios) EXPECT_EQ(radio->GetSelection(), 0);
  for (auto* box : {window->kiacd, window->kicadSch, window->ltspice, window->plaintxt,
                    window->netlist})
    EXPECT_FALSE(box->GetValue());
  EXPECT_EQ(window->kicadSch->GetLabel(), "KiCad 6+");
  EXPECT_EQ(window->netlist->GetLabel(), "SPICE netlist");
  EXPECT_EQ(window->kiacd->GetLabel(), "KiCAD");
  EXPECT_EQ(window->ltspice->GetLabel(), "LTspice");
  EXPECT_EQ(window->plaintxt->GetLabel(), "Textfile");
  EXPECT_EQ(window->buttons[0]->GetLabel(), "Get minimum n");
  EXPECT_EQ(window->buttons[1]->GetLabel(), "Calculate stop-band attenuation");
  EXPECT_EQ(window->buttons[2]->GetLabel(), "Save under");
  EXPECT_EQ(window->genButt->GetLabel(), "Create Netlists");
  EXPECT_EQ(status(), "");
  // The default output folder is the working directory, so this holds only while nothing changes
  // the working directory between SetUp and here.
  EXPECT_EQ(window->pathname, wxGetCwd());
  EXPECT_EQ(window->radios[1]->GetString(2), "Chebyshev I");
  EXPECT_EQ(window->radios[3]->GetLabel(), "Bessel Normalisation");
  // Icon and logo are found beside the program.
  EXPECT_TRUE(window->GetIcon().IsOk());
  // Besides loading, the icon must be the 32-pixel one.
  EXPECT_EQ(window->GetIcon().GetWidth(), 32);
}

TEST_F(WindowTest, DisablesTheBoxesTheDefaultChoicesDoNotUse) {
  for (int k = 0; k < MainWindow::kEntries; ++k) {
    // With all radios at choice 0, only ripple, both corners and impedance are unused; every other
    // entry must be enabled.
    const bool unused = k == kRipple || k == kLower || k == kUpper || k == kImpedance;
    EXPECT_EQ(window->entrys[k]->IsEnabled(), !unused) << k;
    // Disabled boxes stay shown, so enabling one later does not shift the layout.
    EXPECT_TRUE(window->entrys[k]->IsShown()) << k;  // every box stays in its place
    EXPECT_TRUE(window->infolabel[k]->IsShown()) << k;
  }
  EXPECT_FALSE(window->radios[kBessel]->IsEnabled());
  EXPECT_TRUE(window->radios[kBessel]->IsShown());
}

TEST_F(WindowTest, MenusCarryTheirTextsAndHelp) {
  auto* bar = window->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 2u);
  EXPECT_EQ(bar->GetMenuLabel(0), "&File");
  EXPECT_EQ(bar->GetMenuLabel(1), "&About");
  auto* exit = bar->FindItem(wxID_EXIT);
  auto* about = bar->FindItem(wxID_ABOUT);
  ASSERT_TRUE(exit && about);
  EXPECT_EQ(exit->GetItemLabel(), "E&xit");
  // The help text is compared exactly, including its leading space.
  EXPECT_EQ(exit->GetHelp(), " Terminate the program");
  EXPECT_EQ(about->GetItemLabel(), "&Version");
  EXPECT_EQ(about->GetHelp(), "Version information and Contact Link");
}

// Each case moves one radio box to one choice, leaving the others at 0, and gives the expected
// enabled state of the four optional entries and the Bessel box.
struct VisibilityCase {
  int radio, selection;
  int ripple, lower, upper, impedance, bessel;  // 1 enabled, 0 disabled
};

class VisibilityRules : public WindowTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityRules, FollowTheSelections) {
  const auto c = GetParam();
  // Each parameter gets a new window from SetUp, so a row is measured from the defaults and not
  // from the row before.
  choose(c.radio, c.selection);
  EXPECT_EQ(window->entrys[kRipple]->IsEnabled(), c.ripple == 1);
  EXPECT_EQ(window->entrys[kLower]->IsEnabled(), c.lower == 1);
  EXPECT_EQ(window->entrys[kUpper]->IsEnabled(), c.upper == 1);
  EXPECT_EQ(window->entrys[kImpedance]->IsEnabled(), c.impedance == 1);
  EXPECT_EQ(window->radios[kBessel]->IsEnabled(), c.bessel == 1);
}

// For example, {0, 2, 0, 1, 1, 0, 0} sets box 0 to choice 2 and expects both corners enabled; {1,
// 1, 0, 0, 0, 0, 1} sets box 1 to choice 1 and expects only the Bessel box enabled.
INSTANTIATE_TEST_SUITE_P(
    Table, VisibilityRules,
    ::testing::Values(VisibilityCase{0, 1, 0, 0, 0, 0, 0}, VisibilityCase{0, 2, 0, 1, 1, 0, 0},
                      VisibilityCase{0, 3, 0, 1, 1, 0, 0}, VisibilityCase{1, 1, 0, 0, 0, 0, 1},
                      VisibilityCase{1, 2, 1, 0, 0, 0, 0}, VisibilityCase{1, 3, 0, 0, 0, 0, 0},
                      VisibilityCase{1, 4, 1, 0, 0, 0, 0}, VisibilityCase{1, 5, 0, 0, 0, 0, 0},
                      VisibilityCase{2, 1, 0, 0, 0, 0, 0}, VisibilityCase{2, 2, 0, 0, 0, 1, 0}),
    [](const auto& info) {
      // Names such as "box1_choice4" must be unique, so two rows with the same box and choice
      // could not both be listed.
      return "box" + std::to_string(info.param.radio) + "_choice" +
             std::to_string(info.param.selection);
    });

TEST_F(WindowTest, BandChoicesEnableCornersAndLowpassDisablesThemKeepingTexts) {
  // The corner is typed while choice 2 enables it; going back to choice 0 disables it but keeps
  // "3k", and gatherRequest still sends it.
  choose(0, 2);
  window->entrys[kLower]->SetValue("3k");
  choose(0, 0);
  EXPECT_FALSE(window->entrys[kLower]->IsEnabled());
  EXPECT_FALSE(window->entrys[kUpper]->IsEnabled());
  EXPECT_EQ(entry(kLower), "3k");
  EXPECT_EQ(window->gatherRequest().lcorner, "3k");
}

TEST_F(WindowTest, BesselNormalisationStaysSelectedWhenDisabled) {
  choose(1, 1);
  EXPECT_TRUE(window->radios[kBessel]->IsEnabled());
  // Choosing Bessel normalisation 1 and then type 2 disables the box without resetting it, so the
  // request still carries op 1.
  choose(kBessel, 1);
  choose(1, 2);
  EXPECT_FALSE(window->radios[kBessel]->IsEnabled());
  EXPECT_TRUE(window->entrys[kRipple]->IsEnabled());
  EXPECT_EQ(window->gatherRequest().op, 1);
}

// A ladder is built for its impedance: the resistor to optimise to does not
// apply to it (its text stays and is sent).
TEST_F(WindowTest, LumpedEnablesImpedanceAndDisablesResistor) {
  choose(2, 2);
  EXPECT_TRUE(window->entrys[kImpedance]->IsEnabled());
  // entrys[5] is the resistor whose default "10k" is still sent as CV while disabled.
  EXPECT_FALSE(window->entrys[5]->IsEnabled());
  EXPECT_EQ(window->gatherRequest().CV, "10k");
}

TEST_F(WindowTest, GathersEveryFieldAsTypedDisabledOnesIncluded) {
  // The spaces stay in fc: gathering passes text through untrimmed and leaves reading it to the
  // engine.
  window->entrys[1]->SetValue(" 1k ");
  choose(0, 3);
  choose(1, 4);
  choose(2, 1);
  window->kiacd->SetValue(true);
  window->plaintxt->SetValue(true);
  window->netlist->SetValue(true);
  const DesignRequest r = window->gatherRequest();
  EXPECT_EQ(r.fclass, 3);
  EXPECT_EQ(r.ftype, 4);
  EXPECT_EQ(r.ftopo, 1);
  // op stays 0 because the Bessel box was never touched.
  EXPECT_EQ(r.op, 0);
  EXPECT_EQ(r.order, "2");
  EXPECT_EQ(r.fc, " 1k ");
  EXPECT_EQ(r.fs, "10k");
  EXPECT_EQ(r.att, "60");
  EXPECT_EQ(r.rip, "1");
  EXPECT_EQ(r.CV, "10k");
  EXPECT_EQ(r.lcorner, "1k");
  EXPECT_EQ(r.ucorner, "2k");
  EXPECT_EQ(r.timp, "50");  // disabled for multiple feedback, still sent
  EXPECT_EQ(r.tname, "MyFilter");
  EXPECT_TRUE(r.kicad);
  EXPECT_FALSE(r.spice);
  EXPECT_TRUE(r.ptxt);
  EXPECT_TRUE(r.netlist);
  EXPECT_FALSE(r.kicadSch);
  // No folder was chosen, so tpath is the working directory as UTF-8.
  EXPECT_EQ(r.tpath, wxGetCwd().utf8_string());
}

// The bill of materials is one of the output choices: the request carries
// it, and a design written with it alone lists its file.
TEST_F(WindowTest, BillOfMaterialsIsAnOutputChoice) {
  EXPECT_FALSE(window->gatherRequest().bom);
  const wxString folder = wxString::FromUTF8(::testing::TempDir());
  // chooseFolder pops this answer when "Save under" runs; with an empty queue it would return
  // nullopt, which acts as a cancel.
  dialogs->folderAnswers.push_back(folder);
  press(window->buttons[2]);
  window->bom->SetValue(true);
  EXPECT_TRUE(window->gatherRequest().bom);
  window->entrys[9]->SetValue("WindowBom");
  press(window->genButt);
  // The streamed front() is evaluated only when the expectation fails, that is, when messages is
  // not empty.
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  // The file name is entry 9's text plus "-bom.csv" in the chosen folder.
  const std::string file = (folder + "/WindowBom-bom.csv").utf8_string();
  // rfind at position 0 returns 0 only if the file starts with this header, CRLF included.
  EXPECT_EQ(schematics_test::readFile(file).rfind("designator,value,series,kind,stage,footprint\r\n", 0), 0u);
  EXPECT_NE(window->view->filesLine->GetLabel().utf8_string().find("WindowBom-bom.csv"),
            std::string::npos);
}

TEST_F(WindowTest, CreateWithoutFormatShowsTheRefusalTwice) {
  press(window->genButt);
  const std::string refusal =
      "Please choose an output format: KiCAD, KiCad 6+, LTspice, Textfile, SPICE netlist or Bill "
      "of materials";
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], refusal);
  // statusWhenShown records the status text while the box was open, so this proves the status was
  // set before the message was shown.
  EXPECT_EQ(dialogs->statusWhenShown[0], refusal);
  EXPECT_EQ(status(), refusal);
  EXPECT_FALSE(window->markedField());  // no field is at fault
}

TEST_F(WindowTest, CreateReportsRefusalsOfTheEngine) {
  window->kiacd->SetValue(true);
  // Order "0" passes through the window and is refused by the engine; the refusal names and marks
  // the order field and leaves its text.
  window->entrys[0]->SetValue("0");
  press(window->genButt);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  const std::string refusal = "Filter order: must be at least 1; write a whole number such as 4";
  EXPECT_EQ(dialogs->messages[0], refusal);
  EXPECT_EQ(status(), refusal);
  EXPECT_EQ(entry(0), "0");  // inputs are kept
  EXPECT_EQ(window->markedField(), RequestField::order);
}

TEST_F(WindowTest, AnEmptiedDisabledBoxStillReachesTheEngine) {
  window->plaintxt->SetValue(true);
  choose(1, 2);
  // Ripple is emptied while enabled and then disabled by choice 0; the empty text is still
  // gathered, so the engine refuses it.
  window->entrys[kRipple]->SetValue("");
  choose(1, 0);
  EXPECT_FALSE(window->entrys[kRipple]->IsEnabled());
  press(window->genButt);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], "Pass-band ripple: empty; write decibels such as 1 or 0.5");
}

TEST_F(WindowTest, SaveUnderSetsTheFolderAndCancelChangesNothing) {
  const wxString before = window->pathname;
  window->SetStatusText("earlier");
  // A nullopt answer acts as a cancel: neither pathname nor the status text may change.
  dialogs->folderAnswers.push_back(std::nullopt);
  press(window->buttons[2]);
  EXPECT_EQ(window->pathname, before);
  EXPECT_EQ(status(), "earlier");

  // A chosen folder reaches pathname, the status line and the request's tpath.
  dialogs->folderAnswers.push_back(wxString("/tmp"));
  press(window->buttons[2]);
  EXPECT_EQ(window->pathname, "/tmp");
  EXPECT_EQ(status(), "Output directory set to: /tmp");
  EXPECT_EQ(window->gatherRequest().tpath, "/tmp");
}

TEST_F(WindowTest, TooltipsAppearOnFirstMotionOverTheirIcon) {
  // Tooltips are created lazily, so before any motion every icon has none.
  for (auto* icon : window->infolabel) EXPECT_EQ(icon->GetToolTip(), nullptr);
  const std::pair<int, const char*> expected[] = {
      {0,
       "\"n\" must be a whole number greater than 0.\nIt sets the filter order and hence the "
       "sharpness of the response's \"knee\" as well as the resulting stop-band attenuation."},
      {3, "The stop-band attenuation given as integer, or float in [dB]."},
      {8,
       "The source and load resistance in [Ohm]. Must be given as integer, float or in SI "
       "notation.\nOnly available when using lumped filters."},
  };
  for (const auto& [k, text] : expected) {
    // A motion event processed by the icon itself stands in for the mouse moving over it.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(window->infolabel[k]);
    window->infolabel[k]->ProcessWindowEvent(motion);
    ASSERT_NE(window->infolabel[k]->GetToolTip(), nullptr) << k;
    EXPECT_EQ(window->infolabel[k]->GetToolTipText().utf8_string(), text);
  }
  // Only icons that saw motion got a tooltip; icon 1 saw none.
  EXPECT_EQ(window->infolabel[1]->GetToolTip(), nullptr);  // no motion over it yet
}

TEST_F(WindowTest, AboutShowsTheVersionBox) {
  // menu sends a wxEVT_MENU with this id straight to the window and is handled synchronously.
  menu(wxID_ABOUT);
  ASSERT_EQ(dialogs->abouts.size(), 1u);
  // The version is the project's own, and the licence the one LICENSE holds.
  EXPECT_EQ(dialogs->abouts[0].rfind("Korvelin " KORVELIN_VERSION "\n", 0), 0u) << dialogs->abouts[0];
  EXPECT_NE(dialogs->abouts[0].find("Licensed under the MIT License."), std::string::npos);
}

TEST_F(WindowTest, ExitClosesTheWindow) {
  // The close is handled within this call, so the pending-delete check can follow at once.
  menu(wxID_EXIT);
  // A closed top-level window is queued for deletion (it is hidden at once
  // only while other top-level windows remain).
  EXPECT_TRUE(wxPendingDelete.Member(window));
}

}  // namespace
}  // namespace korvelin::testing
