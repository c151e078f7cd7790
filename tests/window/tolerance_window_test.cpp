// The window's "Tolerance" group and "Show spread": the spread shaded behind
// the magnitude, computed off the interface thread for the design shown and
// dropped when the design or the settings change; refusals that name their
// field; the stage table's largest sensitivity.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

class ToleranceWindow : public WindowTest {
 protected:
  ResponseView& view() { return *window->view; }
  void showSpread(bool on) {
    view().showSpread->SetValue(on);
    sendClick(view().showSpread, wxEVT_CHECKBOX, on);
  }
  const std::optional<response::SpreadBand>& shownBand() {
    return view().canvas->plot()->spread;
  }
};

TEST_F(ToleranceWindow, ShowSpreadShadesTheMagnitudeOfTheDesignShown) {
  EXPECT_FALSE(shownBand());
  showSpread(true);
  view().waitForSpread();
  ASSERT_TRUE(view().spread());
  ASSERT_TRUE(shownBand());
  const auto& band = *shownBand();
  ASSERT_EQ(band.x, view().canvas->plot()->series.front().x);
  for (std::size_t i = 0; i < band.x.size(); ++i) {
    ASSERT_LE(band.lowest[i], band.p5[i]);
    ASSERT_LE(band.p5[i], band.p95[i]);
    ASSERT_LE(band.p95[i], band.highest[i]);
  }
  // Only the magnitude carries it.
  view().quantity->SetSelection(1);
  sendClick(view().quantity, wxEVT_CHOICE, 1);
  EXPECT_FALSE(shownBand());
  view().quantity->SetSelection(0);
  sendClick(view().quantity, wxEVT_CHOICE, 0);
  EXPECT_TRUE(shownBand());
  showSpread(false);
  EXPECT_FALSE(shownBand());
  EXPECT_FALSE(view().spread());
}

// A new design drops the old spread at once and shows its own when done;
// the runs of the design before are never shown.
TEST_F(ToleranceWindow, ANewDesignReplacesTheSpread) {
  showSpread(true);
  view().waitForSpread();
  const auto before = view().spread()->spread.p50;
  window->entrys[0]->SetValue("6");
  window->waitForPreview();
  EXPECT_FALSE(view().spread() && view().spread()->spread.p50 == before);
  view().waitForSpread();
  ASSERT_TRUE(view().spread());
  EXPECT_NE(view().spread()->spread.p50, before);
  EXPECT_EQ(view().spread()->spread.hz, view().canvas->plot()->series.front().x);
}

// Wider tolerances spread wider; the same seed draws the same runs.
TEST_F(ToleranceWindow, TheGroupsSettingsReachTheSpread) {
  showSpread(true);
  view().waitForSpread();
  const auto narrow = *view().spread();
  window->toleranceEntry->SetValue("R=1%,C=20%");
  view().waitForSpread();
  const auto wide = *view().spread();
  const auto width = [](const tolerance::Result& r) {
    double w = 0;
    for (std::size_t i = 0; i < r.spread.hz.size(); ++i) w = std::max(w, r.spread.p95[i] - r.spread.p5[i]);
    return w;
  };
  EXPECT_GT(width(wide), 2 * width(narrow));
  window->toleranceEntry->SetValue("R=1%,C=5%,L=5%");
  view().waitForSpread();
  EXPECT_EQ(view().spread()->spread.p50, narrow.spread.p50);
}

struct BadText {
  const char* name;
  int field;  // 0 tolerance, 1 runs, 2 seed
  const char* text;
  const char* statusStart;
};

void PrintTo(const BadText& b, std::ostream* os) { *os << b.name; }

class ToleranceRefusal : public ToleranceWindow, public ::testing::WithParamInterface<BadText> {};

TEST_P(ToleranceRefusal, NamesAndMarksItsFieldUntilMended) {
  wxTextCtrl* fields[] = {window->toleranceEntry, window->runsEntry, window->seedEntry};
  const auto& bad = GetParam();
  wxTextCtrl* field = fields[bad.field];
  const wxString good = field->GetValue();
  const wxColour plain = field->GetBackgroundColour();
  field->SetValue(wxString::FromUTF8(bad.text));
  EXPECT_EQ(status().rfind(bad.statusStart, 0), 0u) << status();
  EXPECT_NE(field->GetBackgroundColour(), plain);
  field->SetValue(good);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(field->GetBackgroundColour(), plain);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ToleranceRefusal,
    ::testing::Values(BadText{"negative", 0, "R=-1%", "Tolerance: \"R=-1%\" is negative"},
                      BadText{"above_fifty", 0, "C=60%", "Tolerance: \"C=60%\" is above 50 %"},
                      BadText{"text", 0, "R=x", "Tolerance: \"R=x\" is not a number"},
                      BadText{"zero_runs", 1, "0", "Runs: \"0\""},
                      BadText{"too_many_runs", 1, "100001", "Runs: \"100001\""},
                      BadText{"seed_text", 2, "abc", "Seed: \"abc\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A design written while the spread is shown states its figures in the
// report, as the command line's --tolerance does; without it the report has
// the sensitivities only.
TEST_F(ToleranceWindow, TheReportStatesTheSpreadShown) {
  schematics_test::ScratchFolder folder;
  window->pathname = wxString::FromUTF8(folder.path().string());
  window->plaintxt->SetValue(true);
  const auto report = [&] {
    std::ifstream in(folder.path() / "MyFilter.txt");
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  press(window->genButt);
  EXPECT_NE(report().find("Most sensitive part: "), std::string::npos);
  EXPECT_EQ(report().find("Tolerances: "), std::string::npos);
  showSpread(true);
  window->runsEntry->SetValue("40");
  press(window->genButt);
  EXPECT_NE(report().find("Tolerances: R 1 %, C 5 %, L 5 %, uniform, 40 runs, seed 1"), std::string::npos)
      << report();
  EXPECT_NE(report().find("  Yield: "), std::string::npos);
}

// The stage table names each stage's largest sensitivity: the unity-gain
// Sallen-Key stage's f0 moves by -1/2 with R1 (the first of four equal ones).
TEST_F(ToleranceWindow, StageTableShowsTheLargestSensitivity) {
  ASSERT_EQ(view().stages->GetItemCount(), 1);
  EXPECT_EQ(view().stages->GetItemText(0, 5), "f0 -0.50 (R1)");
}

}  // namespace
}  // namespace korvelin::testing
