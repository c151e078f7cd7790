// Design files in the window: saved and opened through File, the title
// naming the file and its changes, a broken file refused without a change,
// and the same files from the window and from the command line.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "run_program.h"
#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

class DesignFileWindow : public WindowTest {
 protected:
  wxString file(const char* name) const { return wxString::FromUTF8((folder_.path() / name).string()); }
  schematics_test::ScratchFolder folder_;
};

TEST_F(DesignFileWindow, SaveMarksCleanAndOpenRestoresTheForm) {
  choose(1, 4);  // elliptic
  window->entrys[0]->SetValue("5");
  window->entrys[4]->SetValue("0.5");
  window->netlist->SetValue(true);
  window->seriesChoice->SetStringSelection("E24");
  EXPECT_EQ(window->GetTitle(), "*Korvelin");

  dialogs->saveAnswers.push_back(file("lp"));  // the suffix is added
  menu(wxID_SAVEAS);
  ASSERT_EQ(dialogs->suggestedNames, (std::vector<std::string>{"MyFilter.korvelin"}));
  EXPECT_EQ(window->GetTitle(), "lp.korvelin - Korvelin");
  EXPECT_TRUE(fs::exists(folder_.path() / "lp.korvelin"));
  EXPECT_EQ(window->recentDesigns().GetCount(), 1u);

  window->entrys[0]->SetValue("7");
  choose(1, 0);
  window->netlist->SetValue(false);
  EXPECT_EQ(window->GetTitle(), "*lp.korvelin - Korvelin");

  dialogs->openAnswers.push_back(file("lp.korvelin"));
  menu(wxID_OPEN);
  EXPECT_EQ(window->GetTitle(), "lp.korvelin - Korvelin");
  EXPECT_EQ(entry(0), "5");
  EXPECT_EQ(entry(4), "0.5");
  EXPECT_EQ(window->radios[1]->GetSelection(), 4);
  EXPECT_TRUE(window->netlist->GetValue());
  EXPECT_EQ(window->seriesChoice->GetStringSelection(), "E24");
  EXPECT_TRUE(window->entrys[4]->IsEnabled());  // the ripple of an elliptic design
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(DesignFileWindow, ABrokenFileChangesNothing) {
  schematics_test::writeFile(folder_.path() / "broken.korvelin", "{\"format\": \"korvelin-design\",\n");
  window->entrys[0]->SetValue("3");
  dialogs->openAnswers.push_back(file("broken.korvelin"));
  menu(wxID_OPEN);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], "The design file is not valid JSON (line 2, column 1).");
  EXPECT_EQ(entry(0), "3");
  EXPECT_EQ(window->GetTitle(), "*Korvelin");
  EXPECT_EQ(window->recentDesigns().GetCount(), 0u);
}

// The schematic stamps its parts with a count that runs on through a process.
std::string withoutStamps(const fs::path& file) {
  return std::regex_replace(schematics_test::readFile(file), std::regex("\nU 1 1 [0-9a-f]+\n"), "\nU 1 1 x\n");
}

// A design saved in the window and written by the command line from that
// file gives the files the window writes, byte for byte (but the stamps).
TEST_F(DesignFileWindow, TheCommandLineWritesTheWindowsFilesFromItsFile) {
  choose(0, 2);  // band-pass
  choose(1, 3);  // Chebyshev II: notch stages
  window->entrys[0]->SetValue("4");
  window->kiacd->SetValue(true);
  window->plaintxt->SetValue(true);
  window->pathname = wxString::FromUTF8(folder_.str());
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages[0];
  dialogs->saveAnswers.push_back(file("f.korvelin"));
  menu(wxID_SAVEAS);
  const auto aside = folder_.path() / "window";
  fs::create_directories(aside);
  for (const char* name : {"MyFilter.sch", "MyFilter.txt", "MyFilter-cache.lib", "idealOpAmp.lib"})
    fs::rename(folder_.path() / name, aside / name);

  const auto r = runProgram(KORVELIN_CLI, {"design", "--load", "f.korvelin", "--kicad", "--text"},
                            folder_.str());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  for (const char* name : {"MyFilter.sch", "MyFilter.txt", "MyFilter-cache.lib", "idealOpAmp.lib"})
    EXPECT_EQ(withoutStamps(folder_.path() / name), withoutStamps(aside / name)) << name;
}

// The gain and the supply go into the file and come back from it, and the
// command line designs from that file what the window designs.
TEST_F(DesignFileWindow, GainAndSupplyAreSavedOpenedAndDesignedAlike) {
  const auto chooseSupply = [this](const char* name) {
    window->supplyChoice->SetStringSelection(name);
    sendClick(window->supplyChoice, wxEVT_CHOICE, window->supplyChoice->GetSelection());
  };
  window->entrys[0]->SetValue("4");
  window->gainEntry->SetValue("20");
  chooseSupply("single");
  window->vsupplyEntry->SetValue("3.3");
  dialogs->saveAnswers.push_back(file("g.korvelin"));
  menu(wxID_SAVEAS);
  const std::string saved = schematics_test::readFile(folder_.path() / "g.korvelin");
  for (const char* line : {"\"supply\": \"single\"", "\"gain\": \"20\"", "\"vsupply\": \"3.3\""})
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
  chooseSupply("dual");
  EXPECT_EQ(window->GetTitle(), "*g.korvelin - Korvelin");  // the supply is part of the design
  window->gainEntry->SetValue("0");
  window->vsupplyEntry->SetValue("5");
  EXPECT_FALSE(window->vsupplyEntry->IsEnabled());

  dialogs->openAnswers.push_back(file("g.korvelin"));
  menu(wxID_OPEN);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages[0];
  EXPECT_EQ(window->GetTitle(), "g.korvelin - Korvelin");
  EXPECT_EQ(window->gainEntry->GetValue(), "20");
  EXPECT_EQ(window->supplyChoice->GetStringSelection(), "single");
  EXPECT_EQ(window->vsupplyEntry->GetValue(), "3.3");
  EXPECT_TRUE(window->vsupplyEntry->IsEnabled());  // the single supply's voltage applies

  window->netlist->SetValue(true);
  window->plaintxt->SetValue(true);
  const auto aside = folder_.path() / "window";
  fs::create_directories(aside);
  window->pathname = wxString::FromUTF8(aside.string());
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages[0];
  const auto r = runProgram(KORVELIN_CLI, {"design", "--load", "g.korvelin", "--netlist", "--text"},
                            folder_.str());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  for (const char* name : {"MyFilter.cir", "MyFilter.txt"})
    EXPECT_EQ(schematics_test::readFile(folder_.path() / name), schematics_test::readFile(aside / name))
        << name;
  EXPECT_NE(schematics_test::readFile(aside / "MyFilter.txt").find("Supply: single 3.3"), std::string::npos);
}

}  // namespace
}  // namespace korvelin::testing
