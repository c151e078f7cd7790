// The two estimate buttons: results into their entries, refusals shown.
#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

constexpr const char* kBetweenCorners =
    "Please set the stop band frequency somewhere in between the lower and the upper corner "
    "frequency.";
constexpr const char* kLimit =
    "Sorry, the engine can't handle such high numbers. You can still increase n on your own if "
    "you'd like";

TEST_F(WindowTest, GetMinimumOrderWritesIntoTheOrderEntry) {
  press(window->buttons[0]);
  EXPECT_EQ(entry(0), "3");
  EXPECT_EQ(status(), "");
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(WindowTest, StopBandAttenuationWritesIntoTheAttenuationEntry) {
  press(window->buttons[1]);
  EXPECT_EQ(entry(3), "40");
  choose(1, 2);
  press(window->buttons[1]);
  EXPECT_EQ(entry(3), "39");
  // A highpass at a tenth of the stop frequency: the stop frequency lies in
  // the pass band, which the estimate refuses as the order estimate does.
  choose(0, 1);
  press(window->buttons[1]);
  EXPECT_EQ(entry(3), "39");
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], "Please set the stop band frequency below the cutoff frequency.");
  EXPECT_EQ(status(), "");
}

TEST_F(WindowTest, EstimatesReadTheBesselNormalisationAndTheAttenuation) {
  choose(1, 1);  // Bessel
  choose(3, 2);  // Bessel normalisation: delay
  press(window->buttons[0]);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0],
            "No order up to 100 reaches 60 dB at the stop-band frequency: the most this filter "
            "reaches there is 41 dB, with order 5.");
  EXPECT_EQ(entry(0), "2");
  press(window->buttons[1]);  // order 2, delay normalisation
  EXPECT_EQ(entry(3), "30");
  choose(1, 3);  // Chebyshev II, designed with the attenuation entry
  window->entrys[0]->SetValue("4");
  window->entrys[3]->SetValue("40");
  press(window->buttons[1]);
  EXPECT_EQ(entry(3), "43");
}

TEST_F(WindowTest, EstimateRefusalIsShownAndChangesNoEntry) {
  choose(0, 3);  // band-stop, stop frequency above the band
  press(window->buttons[0]);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], kBetweenCorners);
  EXPECT_EQ(dialogs->statusWhenShown[0], kBetweenCorners);
  EXPECT_EQ(entry(0), "2");
  EXPECT_EQ(status(), "");  // cleared once the box is closed
}

TEST_F(WindowTest, EstimateLimits) {
  window->entrys[3]->SetValue("3001");
  press(window->buttons[0]);
  window->entrys[0]->SetValue("101");
  press(window->buttons[1]);
  ASSERT_EQ(dialogs->messages.size(), 2u);
  EXPECT_EQ(dialogs->messages[0], kLimit);
  // The design's own order limit, named.
  EXPECT_EQ(dialogs->messages[1],
            "Sorry, orders above 100 are not supported: the order must lie between 1 and 100");
  EXPECT_EQ(entry(0), "101");
  EXPECT_EQ(entry(3), "3001");
}

TEST_F(WindowTest, CreateReportsSuccessInTheStatusBar) {
  const wxString folder = wxString::FromUTF8(::testing::TempDir());
  dialogs->folderAnswers.push_back(folder);
  press(window->buttons[2]);
  window->plaintxt->SetValue(true);
  press(window->genButt);
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(status(), "Done! Thank you for using Korvelin");
  EXPECT_TRUE(wxFileExists(folder + "/MyFilter.txt"));
}

// Lumped elliptic designs are built, not refused; an even order's status
// says that its ladder realises the modified response.
TEST_F(WindowTest, LumpedEllipticLaddersAreBuiltAndEvenOrdersSaySo) {
  const wxString folder = wxString::FromUTF8(::testing::TempDir());
  dialogs->folderAnswers.push_back(folder);
  press(window->buttons[2]);
  window->plaintxt->SetValue(true);
  choose(2, 2);  // an LC ladder
  choose(1, 4);  // elliptic
  for (const char* order : {"5", "6"}) {
    window->entrys[0]->SetValue(order);
    press(window->genButt);
    EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
    const bool even = std::string(order) == "6";
    EXPECT_EQ(status().rfind("Done! Thank you for using Korvelin", 0), 0u) << status();
    EXPECT_EQ(status().find("modified even-order response") != std::string::npos, even) << status();
    const std::string report = schematics_test::readFile((folder + "/MyFilter.txt").utf8_string());
    // The second arm's tank, named as the schematics draw it.
    EXPECT_NE(report.find("Series arm 2: tank C2 and L1 in parallel"), std::string::npos) << report;
  }
}

// The design runs off the interface thread: the form is read when the button
// is pressed, and every control that would change the request is disabled
// until the answer arrives. A change made afterwards is not in the files.
TEST_F(WindowTest, CreateRunsOffTheInterfaceThreadWithTheFormLocked) {
  const wxString folder = wxString::FromUTF8(::testing::TempDir());
  dialogs->folderAnswers.push_back(folder);
  press(window->buttons[2]);
  window->plaintxt->SetValue(true);
  window->entrys[0]->SetValue("60");  // long enough to be seen running
  choose(2, 2);                        // an LC ladder
  choose(1, 1);                        // Bessel
  pressOnly(window->genButt);
  const bool running = window->designRunning();
  if (running) {
    EXPECT_FALSE(window->genButt->IsEnabled());
    EXPECT_FALSE(window->radios[0]->IsEnabled());
    EXPECT_FALSE(window->entrys[0]->IsEnabled());
    EXPECT_FALSE(window->plaintxt->IsEnabled());
    EXPECT_EQ(status(), "Calculating filtercomponent values. Please wait");
  }
  window->entrys[0]->ChangeValue("2");  // what a late keystroke would do
  window->waitForDesign();
  EXPECT_FALSE(window->designRunning());
  EXPECT_TRUE(window->genButt->IsEnabled());
  EXPECT_TRUE(window->radios[0]->IsEnabled());
  EXPECT_EQ(status(), "Done! Thank you for using Korvelin");
  const std::string report = schematics_test::readFile((folder + "/MyFilter.txt").utf8_string());
  EXPECT_NE(report.find("Filterorder: 60"), std::string::npos);
  EXPECT_TRUE(running) << "the design finished before the window could be looked at";
}

}  // namespace
}  // namespace korvelin::testing
