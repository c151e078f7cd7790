// The op-amp in the window: its gain-bandwidth and open-loop gain fields go
// into the request as typed, "Compare op-amps" is offered only for an op-amp
// of an active design, and ticked it adds what pre-distortion buys to the
// plot of the design shown.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

constexpr int kTopologyBox = 2;

class OpAmpWindow : public WindowTest {
 protected:
  void type(wxTextCtrl* field, const char* text) { field->SetValue(wxString::FromUTF8(text)); }
  // Ticks or clears the box as a click does.
  void tick(bool value) {
    window->view->compare->SetValue(value);
    sendClick(window->view->compare, wxEVT_CHECKBOX, value);
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> names;
    const auto& plot = window->view->canvas->plot();
    if (plot)
      for (const auto& s : plot->series) names.push_back(s.label);
    return names;
  }
  // Designs the form as it stands into the scratch folder.
  void design() {
    window->pathname = wxString::FromUTF8(folder.path().string());
    window->plaintxt->SetValue(true);
    press(window->genButt);
    ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  }
  schematics_test::ScratchFolder folder;
};

TEST_F(OpAmpWindow, FieldsStartIdealAndReachTheRequestAsTyped) {
  EXPECT_EQ(window->gbwEntry->GetValue(), "");
  EXPECT_EQ(window->aolEntry->GetValue(), "100");
  EXPECT_EQ(window->gatherRequest().gbw, "");
  EXPECT_EQ(window->gatherRequest().aol, "100");
  EXPECT_FALSE(window->gbwEntry->GetToolTipText().empty());
  type(window->gbwEntry, "3Meg");
  EXPECT_EQ(window->GetTitle(), "*Korvelin");  // a change of the design
  type(window->aolEntry, "94.5");
  EXPECT_EQ(window->gatherRequest().gbw, "3Meg");
  EXPECT_EQ(window->gatherRequest().aol, "94.5");
  // Any text at all is kept as typed; the engine judges it.
  type(window->gbwEntry, " 1,5 Meg\t\u00B5");
  type(window->aolEntry, "");
  EXPECT_EQ(window->gatherRequest().gbw, " 1,5 Meg\t\u00B5");
  EXPECT_EQ(window->gatherRequest().aol, "");
  EXPECT_FALSE(window->view->compare->IsEnabled());
}

TEST_F(OpAmpWindow, ARequestSetsTheFields) {
  DesignRequest r;
  r.gbw = "10Meg";
  r.aol = "80";
  window->applyRequest(r);
  EXPECT_EQ(window->gbwEntry->GetValue(), "10Meg");
  EXPECT_EQ(window->aolEntry->GetValue(), "80");
  EXPECT_EQ(window->gatherRequest().gbw, "10Meg");
  EXPECT_EQ(window->gatherRequest().aol, "80");
  EXPECT_TRUE(window->view->compare->IsEnabled());
  window->applyRequest(DesignRequest{});
  EXPECT_EQ(window->gbwEntry->GetValue(), "");
  EXPECT_FALSE(window->view->compare->IsEnabled());
}

struct CompareCase {
  std::string name;
  const char* gbw;
  const char* aol;
  int topology;
  bool enabled;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class CompareBox : public OpAmpWindow, public ::testing::WithParamInterface<CompareCase> {};

// Offered only where there is an op-amp to compare: a gain-bandwidth that
// reads as one, in an active topology. A ladder takes no op-amp fields.
TEST_P(CompareBox, IsEnabledForAnOpAmpOfAnActiveDesign) {
  const auto& c = GetParam();
  choose(kTopologyBox, c.topology);
  type(window->gbwEntry, c.gbw);
  type(window->aolEntry, c.aol);
  EXPECT_EQ(window->view->compare->IsEnabled(), c.enabled);
  const bool active = c.topology != 2;
  EXPECT_EQ(window->gbwEntry->IsEnabled(), active);
  EXPECT_EQ(window->aolEntry->IsEnabled(), active);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CompareBox,
    ::testing::Values(CompareCase{"EmptyIsIdeal", "", "100", 0, false},
                      CompareCase{"IdealByName", "Ideal", "100", 0, false},
                      CompareCase{"SallenKey3Meg", "3Meg", "100", 0, true},
                      CompareCase{"Mfb10MegLowGain", "10Meg", "60", 1, true},
                      CompareCase{"UnreadableGbw", "fast", "100", 0, false},
                      CompareCase{"UnreadableGain", "3Meg", "loud", 1, false},
                      CompareCase{"LadderHasNoOpAmp", "3Meg", "100", 2, false}),
    [](const auto& info) { return info.param.name; });

// Ticked, the plot of the design shown gains the circuit with ideal op-amps
// and the design without pre-distortion, both over the whole grid; cleared,
// or with the op-amp gone from the fields, the plot is as before.
TEST_F(OpAmpWindow, CompareAddsTheCurvesToTheDesignShown) {
  window->entrys[0]->SetValue("4");
  type(window->gbwEntry, "200k");
  design();
  const std::vector<std::string> plain{"ideal", "circuit"};
  EXPECT_EQ(labels(), plain);
  ASSERT_TRUE(window->view->compare->IsEnabled());
  tick(true);
  const std::vector<std::string> compared{"ideal", "circuit", "circuit, ideal op-amp",
                                          "without pre-distortion"};
  ASSERT_EQ(labels(), compared);
  const auto& series = window->view->canvas->plot()->series;
  for (const auto& s : series) EXPECT_EQ(s.y.size(), series[0].x.size()) << s.label;
  // A slow op-amp: the circuit and its values with ideal op-amps part.
  double apart = 0;
  for (std::size_t i = 0; i < series[1].y.size(); ++i)
    apart = std::max(apart, std::abs(series[1].y[i] - series[2].y[i]));
  EXPECT_GT(apart, 0.1);
  tick(false);
  EXPECT_EQ(labels(), plain);
  tick(true);
  EXPECT_EQ(labels(), compared);
  type(window->gbwEntry, "ideal");
  EXPECT_FALSE(window->view->compare->IsEnabled());
  EXPECT_EQ(labels(), plain);
  type(window->gbwEntry, "200k");
  EXPECT_EQ(labels(), compared);
  // A new design ticked: its own comparison at once.
  window->entrys[0]->SetValue("5");
  design();
  EXPECT_EQ(labels(), compared);
  EXPECT_EQ(window->view->stages->GetItemCount(), 3);
}

// The preview is the circuit the fields give, op-amp included: ticked, it
// compares before any file is written, as the written design would.
TEST_F(OpAmpWindow, ThePreviewComparesAsTheWrittenDesignWould) {
  const std::vector<std::string> compared{"ideal", "circuit", "circuit, ideal op-amp",
                                          "without pre-distortion"};
  type(window->gbwEntry, "1Meg");
  ASSERT_TRUE(window->view->compare->IsEnabled());
  tick(true);
  EXPECT_EQ(labels(), compared);
  type(window->gbwEntry, "ideal");
  EXPECT_EQ(labels(), (std::vector<std::string>{"ideal", "circuit"}));
}

// A design made with ideal op-amps gives way to the preview as soon as an
// op-amp is typed: what is shown is the design for that op-amp.
TEST_F(OpAmpWindow, TypingAnOpAmpAfterADesignShowsTheDesignForIt) {
  design();
  EXPECT_NE(window->view->filesLine->GetLabel().Find("Written: "), wxNOT_FOUND);
  type(window->gbwEntry, "1Meg");
  tick(true);
  EXPECT_EQ(labels(), (std::vector<std::string>{"ideal", "circuit", "circuit, ideal op-amp",
                                                "without pre-distortion"}));
  EXPECT_EQ(window->view->filesLine->GetLabel(), "No files written yet.");
}

// Locked with the rest of the form while a design runs.
TEST_F(OpAmpWindow, LockedWhileADesignRuns) {
  window->pathname = wxString::FromUTF8(folder.path().string());
  window->plaintxt->SetValue(true);
  window->entrys[0]->SetValue("8");
  type(window->gbwEntry, "5Meg");
  pressOnly(window->genButt);
  if (window->designRunning()) {
    EXPECT_FALSE(window->gbwEntry->IsEnabled());
    EXPECT_FALSE(window->aolEntry->IsEnabled());
    EXPECT_FALSE(window->view->compare->IsEnabled());
  }
  window->waitForDesign();
  EXPECT_TRUE(window->gbwEntry->IsEnabled());
  EXPECT_TRUE(window->aolEntry->IsEnabled());
  EXPECT_TRUE(window->view->compare->IsEnabled());
}

// The rows keep their fields' full height in the window's first size (the
// window's own fit to a laptop screen is in response_view_test.cpp).
TEST_F(OpAmpWindow, FieldsKeepTheirHeight) {
  for (auto* field : {window->gbwEntry, window->aolEntry}) {
    EXPECT_TRUE(field->IsShown());
    EXPECT_GE(field->GetSize().y, field->GetBestSize().y);
  }
}

}  // namespace
}  // namespace korvelin::testing
