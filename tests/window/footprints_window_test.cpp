// The footprint and op-amp package choices: their items and defaults, the
// request they give, the design files that keep them, the schematics they
// reach, and their place in the window.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "design_file/design_file.h"
#include "placed_symbols.h"
#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

// Fixture for the packaging tests: a scratch folder for the design files, and helpers that click a
// choice's item and read its list of items.
class PackagingWindow : public WindowTest {
 protected:
  // Selects an item the way a click does: the choice changes and sends its event.
  void pick(wxChoice* choice, const char* item) {
    // If the item is missing, the assertion returns from the helper before any event is sent, so
    // no handler runs on the old selection.
    ASSERT_TRUE(choice->SetStringSelection(item)) << item;
    // SetStringSelection alone raises no wxEVT_CHOICE, and the window's handlers, which mark the
    // design changed, only run when this event is sent.
    sendClick(choice, wxEVT_CHOICE, choice->GetSelection());
  }
  std::vector<std::string> items(const wxChoice* choice) const {
    std::vector<std::string> list;
    // Items in list order, as UTF-8, so they compare with plain strings.
    for (unsigned i = 0; i < choice->GetCount(); ++i) list.push_back(choice->GetString(i).utf8_string());
    return list;
  }
  // A full path inside the scratch folder, in the form the fake file dialogs hand back.
  wxString file(const char* name) const { return wxString::FromUTF8((folder_.path() / name).string()); }
  schematics_test::ScratchFolder folder_;
};

TEST_F(PackagingWindow, ListsTheChoicesWithTheDefaultsSelected) {
  EXPECT_EQ(items(window->footprintsChoice),
            (std::vector<std::string>{"none", "SMD 0603", "SMD 0805", "SMD 1206", "THT"}));
  EXPECT_EQ(window->footprintsChoice->GetStringSelection(), "SMD 0805");
  EXPECT_EQ(items(window->opAmpPackageChoice), (std::vector<std::string>{"single", "dual"}));
  EXPECT_EQ(window->opAmpPackageChoice->GetStringSelection(), "single");
  EXPECT_EQ(window->gatherRequest().footprints, Footprints::smd0805);
  EXPECT_EQ(window->gatherRequest().opAmpPackage, OpAmpPackage::single);
}

TEST_F(PackagingWindow, TheChoicesReachTheRequestAndMarkTheDesignChanged) {
  pick(window->footprintsChoice, "THT");
  // The first pick already adds the '*' to the title, so the choice counts as a change to the
  // design.
  EXPECT_EQ(window->GetTitle(), "*Korvelin");
  pick(window->opAmpPackageChoice, "dual");
  EXPECT_EQ(window->gatherRequest().footprints, Footprints::tht);
  EXPECT_EQ(window->gatherRequest().opAmpPackage, OpAmpPackage::dual);
  pick(window->footprintsChoice, "none");
  EXPECT_EQ(window->gatherRequest().footprints, Footprints::none);
}

TEST_F(PackagingWindow, SavedAndOpenedWithTheDesign) {
  pick(window->footprintsChoice, "SMD 1206");
  pick(window->opAmpPackageChoice, "dual");
  dialogs->saveAnswers.push_back(file("p.korvelin"));
  menu(wxID_SAVEAS);
  // The file is read back with design_file::load rather than through the window, so the saved
  // values are checked apart from the Open path.
  const auto saved = design_file::load((folder_.path() / "p.korvelin").string());
  // On a failed load the request is empty, and its error text is printed.
  ASSERT_TRUE(saved.request) << saved.error;
  EXPECT_EQ(saved.request->footprints, Footprints::smd1206);
  EXPECT_EQ(saved.request->opAmpPackage, OpAmpPackage::dual);

  // Both choices move away from the saved values first, so the checks after Open prove that
  // opening restored them.
  pick(window->footprintsChoice, "THT");
  pick(window->opAmpPackageChoice, "single");
  dialogs->openAnswers.push_back(file("p.korvelin"));
  menu(wxID_OPEN);
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(window->footprintsChoice->GetStringSelection(), "SMD 1206");
  EXPECT_EQ(window->opAmpPackageChoice->GetStringSelection(), "dual");
}

// The schematic a design from the window writes carries the chosen footprints.
TEST_F(PackagingWindow, TheSchematicCarriesTheChosenFootprints) {
  window->pathname = wxString::FromUTF8(folder_.str());
  window->kicadSch->SetValue(true);
  pick(window->footprintsChoice, "THT");
  press(window->genButt);
  // The schematic is named after entry 9, the file name entry.
  const auto sheet = kicad::readPlacedSexpr(
      schematics_test::readFile(folder_.path() / (entry(9) + ".kicad_sch")));
  std::size_t resistors = 0;
  for (const auto& placed : sheet.symbols)
    if (placed.reference[0] == 'R') {
      ++resistors;
      EXPECT_EQ(placed.fields.at("Footprint"),
                "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal")
          << placed.reference;
    }
  // Without at least one resistor the loop would check nothing and pass.
  EXPECT_GT(resistors, 0u);
}

// Inside the window at its first size on a laptop screen, below the other options.
TEST_F(PackagingWindow, FitTheWindowBelowTheOtherOptions) {
  window->SetSize(wxSize(1366, 740));
  window->Layout();
  const wxRect client(wxPoint(0, 0), window->GetClientSize());
  const wxRect above = window->aolEntry->GetRect();
  for (const wxChoice* choice : {window->footprintsChoice, window->opAmpPackageChoice}) {
    const wxRect r = choice->GetRect();
    EXPECT_TRUE(choice->IsShown());
    EXPECT_TRUE(client.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    // Each choice starts at or below the bottom edge of the open-loop gain entry.
    EXPECT_GE(r.y, above.GetBottom());
    EXPECT_GE(r.width, 60);
  }
}

}  // namespace
}  // namespace korvelin::testing
