// The window's response view: the ideal of the fields before any design, the
// plot following the choices, and after "Create Netlists" the circuit curve,
// the stage table and the files written with their full paths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include "scratch_folder.h"
#include "series/series.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

constexpr int kUpper = 7;

class ResponseViewTest : public WindowTest {
 protected:
  const response::PlotModel& plot() const {
    const auto& p = window->view->canvas->plot();
    EXPECT_TRUE(p.has_value());
    static const response::PlotModel none;
    return p ? *p : none;
  }
  std::vector<double> marks() const {
    std::vector<double> hz;
    for (const auto& m : plot().frequencyMarks) hz.push_back(m.value);
    return hz;
  }
  void chooseQuantity(int index) {
    window->view->quantity->SetSelection(index);
    sendClick(window->view->quantity, wxEVT_CHOICE, index);
  }
  std::string filesLine() const { return window->view->filesLine->GetLabel().utf8_string(); }
  schematics_test::ScratchFolder folder;
};

// Before any design, and without an output box ticked, the window shows
// the design of the defaults: ideal and circuit, and its stage.
TEST_F(ResponseViewTest, ShowsTheDesignOfTheDefaultsBeforeAnyIsWritten) {
  const auto& p = plot();
  EXPECT_EQ(p.title, "Magnitude");
  ASSERT_EQ(p.series.size(), 2u);
  EXPECT_EQ(p.series[0].label, "ideal");
  EXPECT_EQ(p.series[1].label, "circuit");
  EXPECT_EQ(marks(), std::vector<double>{1e3});
  ASSERT_TRUE(p.requirement);
  EXPECT_DOUBLE_EQ(p.requirement->attDb, 60);
  ASSERT_EQ(p.requirement->spans.size(), 1u);
  EXPECT_DOUBLE_EQ(p.requirement->spans[0].fromHz, 1e4);
  ASSERT_EQ(window->view->stages->GetItemCount(), 1);
  EXPECT_EQ(window->view->stages->GetItemText(0, 1), "Sallen-Key lowpass");
  EXPECT_EQ(filesLine(), "No files written yet.");
}

TEST_F(ResponseViewTest, FollowsClassAndFields) {
  choose(0, 2);  // band-pass: both corners marked
  EXPECT_EQ(marks(), (std::vector<double>{1e3, 2e3}));
  window->entrys[kUpper]->SetValue("5k");
  EXPECT_EQ(marks(), (std::vector<double>{1e3, 5e3}));
  window->entrys[0]->SetValue("abc");  // no design: no plot, no crash
  EXPECT_FALSE(window->view->canvas->plot().has_value());
  window->entrys[0]->SetValue("4");
  EXPECT_TRUE(window->view->canvas->plot().has_value());
}

TEST_F(ResponseViewTest, QuantityChoiceSwitchesThePlot) {
  const char* titles[] = {"Magnitude", "Phase", "Group delay", "Step response (ideal)"};
  for (int i = 3; i >= 0; --i) {
    chooseQuantity(i);
    EXPECT_EQ(plot().title, titles[i]);
  }
}

TEST_F(ResponseViewTest, CreateShowsCircuitStagesAndWrittenFiles) {
  window->pathname = wxString::FromUTF8(folder.path().string());
  window->kiacd->SetValue(true);
  window->plaintxt->SetValue(true);
  window->entrys[0]->SetValue("5");
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty());
  ASSERT_EQ(plot().series.size(), 2u);
  EXPECT_EQ(plot().series[1].label, "circuit");
  // Order 5: the first-order stage and two Sallen-Key sections.
  auto* stages = window->view->stages;
  ASSERT_EQ(stages->GetItemCount(), 3);
  EXPECT_EQ(stages->GetItemText(0, 1), "RC lowpass");
  EXPECT_EQ(stages->GetItemText(2, 1), "Sallen-Key lowpass");
  // Stage 3 with its parts named as the schematics name them.
  EXPECT_EQ(stages->GetItemText(2, 0), "3");
  EXPECT_NE(stages->GetItemText(2, ResponseView::kPartsColumn).Find("C6 = "), wxNOT_FOUND);
  const auto sch = (folder.path() / "MyFilter.sch").string();
  const auto txt = (folder.path() / "MyFilter.txt").string();
  EXPECT_NE(filesLine().find(sch), std::string::npos) << filesLine();
  EXPECT_NE(filesLine().find(txt), std::string::npos) << filesLine();
  // A new choice previews the new design; nothing of it is written yet.
  choose(0, 1);
  ASSERT_EQ(plot().series.size(), 2u);
  EXPECT_EQ(stages->GetItemText(2, 1), "Sallen-Key highpass");
  EXPECT_EQ(filesLine(), "No files written yet.");
}

// With a series chosen the files, the stage table and the circuit curve are
// the snapped design's: the curve leaves the ideal by what the series costs.
TEST_F(ResponseViewTest, ChosenSeriesShowsTheSnappedCircuit) {
  window->pathname = wxString::FromUTF8(folder.path().string());
  window->plaintxt->SetValue(true);
  window->entrys[0]->SetValue("5");
  window->seriesChoice->SetStringSelection("E12");
  EXPECT_EQ(window->gatherRequest().series, "E12");
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty());
  ASSERT_EQ(plot().series.size(), 2u);
  // The second section's parts as written, E12 members only.
  const std::string parts = window->view->stages->GetItemText(2, ResponseView::kPartsColumn).utf8_string();
  const std::regex part(R"([RC][0-9]* = ([0-9.]+)(p|n|µ|m|k|Meg)?)");
  const std::map<std::string, double> factors{{"", 1},    {"p", 1e-12}, {"n", 1e-9},
                                              {"µ", 1e-6}, {"m", 1e-3},  {"k", 1e3}, {"Meg", 1e6}};
  int seen = 0;
  for (auto it = std::sregex_iterator(parts.begin(), parts.end(), part); it != std::sregex_iterator();
       ++it, ++seen)
    EXPECT_TRUE(series::isMember(std::stod((*it)[1]) * factors.at((*it)[2]), series::Series::E12, 1e-9))
        << (*it)[0];
  EXPECT_EQ(seen, 4) << parts;
  const auto& ideal = plot().series[0].y;
  const auto& circuit = plot().series[1].y;
  ASSERT_EQ(ideal.size(), circuit.size());
  double worst = 0;
  for (std::size_t i = 0; i < ideal.size(); ++i)
    if (ideal[i] > -3.0) worst = std::max(worst, std::abs(circuit[i] - ideal[i]));
  EXPECT_GT(worst, 0.01);
  EXPECT_LT(worst, 1.0);
}

TEST_F(ResponseViewTest, LadderTableListsEveryElement) {
  window->pathname = wxString::FromUTF8(folder.path().string());
  window->ltspice->SetValue(true);
  choose(2, 2);
  window->entrys[0]->SetValue("3");
  press(window->genButt);
  auto* stages = window->view->stages;
  ASSERT_EQ(stages->GetItemCount(), 5);  // source, three elements, load
  // Named as the schematics draw them; the ladder is one stage, stage 1.
  EXPECT_TRUE(stages->GetItemText(0, ResponseView::kPartsColumn).StartsWith("R1 = 50"));
  EXPECT_TRUE(stages->GetItemText(1, ResponseView::kPartsColumn).StartsWith("C1 = "));
  EXPECT_TRUE(stages->GetItemText(2, ResponseView::kPartsColumn).StartsWith("L1 = "));
  EXPECT_TRUE(stages->GetItemText(3, ResponseView::kPartsColumn).StartsWith("C2 = "));
  EXPECT_TRUE(stages->GetItemText(4, ResponseView::kPartsColumn).StartsWith("R2 = 50"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stages->GetItemText(i, 0), "1") << i;
}

TEST_F(ResponseViewTest, ARefusalWritesNothingAndIsShownInThePlotsPlace) {
  window->entrys[0]->SetValue("0");
  press(window->genButt);
  EXPECT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(filesLine(), "No files written yet.");
  EXPECT_FALSE(window->view->canvas->plot().has_value());
  EXPECT_EQ(shownRefusal(), dialogs->messages[0]);
}

TEST_F(ResponseViewTest, FitsALaptopScreen) {
  const wxSize minimum = window->GetMinSize(), size = window->GetSize();
  EXPECT_LE(minimum.x, 1366);
  EXPECT_LE(minimum.y, 700);
  EXPECT_LE(size.x, 1366);
  EXPECT_LE(size.y, 740);
  // Larger, the plot takes the room.
  const wxSize before = window->view->canvas->GetSize();
  window->SetSize(wxSize(1500, 1000));
  window->Layout();
  const wxSize after = window->view->canvas->GetSize();
  EXPECT_GT(after.x, before.x);
  EXPECT_GT(after.y, before.y);
}

}  // namespace
}  // namespace korvelin::testing
