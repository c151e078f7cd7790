// The pass-band gain and the supply in the window: the fields reach the
// request as typed, apply to active designs (the voltage to a single supply
// only), a refusal marks its field until it is mended, the stage table
// states each stage's gain as the report does, and the plot shows the gain.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kOrder = 0, kCutoff = 1;
constexpr int kTopology = 2, kMfb = 1, kLumped = 2;

class GainAndSupply : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window->pathname = wxString::FromUTF8(folder.str());
  }
  // Chooses a supply the way a click does.
  void chooseSupply(const std::string& name) {
    ASSERT_TRUE(window->supplyChoice->SetStringSelection(wxString::FromUTF8(name))) << name;
    sendClick(window->supplyChoice, wxEVT_CHOICE, window->supplyChoice->GetSelection());
  }
  // The stage table's gain column, row by row.
  std::vector<std::string> gainColumn() const {
    std::vector<std::string> column;
    for (long r = 0; r < window->view->stages->GetItemCount(); ++r)
      column.push_back(window->view->stages->GetItemText(r, ResponseView::kGainColumn).utf8_string());
    return column;
  }
  // The magnitude curve named `label` of the plot shown (dB); empty for none.
  std::vector<double> curve(const std::string& label) const {
    const auto& plot = window->view->canvas->plot();
    if (!plot) return {};
    for (const auto& s : plot->series)
      if (s.label == label) return s.y;
    return {};
  }
  bool folderEmpty() const { return fs::is_empty(folder.path()); }
  schematics_test::ScratchFolder folder;
};

TEST_F(GainAndSupply, TheFieldsReachTheRequestAsTyped) {
  const DesignRequest defaults = window->gatherRequest();
  EXPECT_EQ(defaults.gain, "0");
  EXPECT_EQ(defaults.supply, SupplyKind::dual);
  EXPECT_EQ(defaults.vsupply, "5");
  EXPECT_EQ(window->supplyChoice->GetStringSelection(), "dual");
  EXPECT_EQ(window->GetTitle(), "Korvelin");
  window->gainEntry->SetValue(" 20 ");
  EXPECT_EQ(window->GetTitle(), "*Korvelin");  // a change of the design
  chooseSupply("single");
  window->vsupplyEntry->SetValue("3.3");
  const DesignRequest r = window->gatherRequest();
  EXPECT_EQ(r.gain, " 20 ");
  EXPECT_EQ(r.supply, SupplyKind::single);
  EXPECT_EQ(r.vsupply, "3.3");
  // A disabled field keeps its text and the request carries it.
  choose(kTopology, kLumped);
  ASSERT_FALSE(window->vsupplyEntry->IsEnabled());
  EXPECT_EQ(window->gatherRequest().vsupply, "3.3");
  EXPECT_EQ(window->gatherRequest().supply, SupplyKind::single);
}

// Which of the three apply to a topology and a supply.
struct Applies {
  const char* name;
  int topology;
  const char* supply;
  bool gain, supplyChoice, vsupply;
};

void PrintTo(const Applies& a, std::ostream* os) {
  *os << a.name << " (topology " << a.topology << ", " << a.supply << ")";
}

class GainAndSupplyApply : public GainAndSupply, public ::testing::WithParamInterface<Applies> {};

TEST_P(GainAndSupplyApply, EnabledWhereTheyApplyAndAlwaysShown) {
  const auto& c = GetParam();
  // From the other side of each choice, so that every field changes.
  choose(kTopology, c.topology == kLumped ? 0 : kLumped);
  chooseSupply(std::string(c.supply) == "single" ? "dual" : "single");
  chooseSupply(c.supply);
  choose(kTopology, c.topology);
  EXPECT_EQ(window->gainEntry->IsEnabled(), c.gain);
  EXPECT_EQ(window->supplyChoice->IsEnabled(), c.supplyChoice);
  EXPECT_EQ(window->vsupplyEntry->IsEnabled(), c.vsupply);
  for (const wxWindow* control :
       {static_cast<wxWindow*>(window->gainEntry), static_cast<wxWindow*>(window->supplyChoice),
        static_cast<wxWindow*>(window->vsupplyEntry)})
    EXPECT_TRUE(control->IsShown());
  EXPECT_FALSE(window->markedField());  // the defaults design in every case
}

INSTANTIATE_TEST_SUITE_P(
    Table, GainAndSupplyApply,
    ::testing::Values(Applies{"SallenKeyDual", 0, "dual", true, true, false},
                      Applies{"SallenKeySingle", 0, "single", true, true, true},
                      Applies{"MfbSingle", kMfb, "single", true, true, true},
                      Applies{"MfbDual", kMfb, "dual", true, true, false},
                      Applies{"LumpedDual", kLumped, "dual", false, false, false},
                      Applies{"LumpedSingle", kLumped, "single", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused gain or supply voltage: the refusal in the plot's place and in
// the box of "Create Netlists", which writes nothing; the field tinted with
// the refusal as its tooltip, enabled to be mended even where it does not
// apply, until it is mended.
struct RefusedText {
  const char* name;
  int topology;
  const char* supply;
  bool voltage;  // the supply voltage's field, else the gain's
  const char* text;
  const char* mended;
  std::string refusal;
};

void PrintTo(const RefusedText& c, std::ostream* os) { *os << c.name << " \"" << c.text << '"'; }

class RefusedGainOrSupply : public GainAndSupply, public ::testing::WithParamInterface<RefusedText> {};

TEST_P(RefusedGainOrSupply, IsMarkedUntilMendedAndNothingIsWritten) {
  const auto& c = GetParam();
  wxTextCtrl* field = c.voltage ? window->vsupplyEntry : window->gainEntry;
  const RequestField named = c.voltage ? RequestField::vsupply : RequestField::gain;
  const wxColour normal = field->GetBackgroundColour();
  const wxString ownTip = field->GetToolTipText();
  ASSERT_FALSE(ownTip.empty());
  chooseSupply(c.supply);
  field->SetValue(wxString::FromUTF8(c.text));  // typed, then the topology chosen
  choose(kTopology, c.topology);
  EXPECT_EQ(shownRefusal(), c.refusal);
  EXPECT_FALSE(window->view->canvas->IsShown());
  EXPECT_EQ(window->markedField(), named);
  EXPECT_NE(field->GetBackgroundColour(), normal);
  EXPECT_EQ(field->GetToolTipText().utf8_string(), c.refusal);
  EXPECT_TRUE(field->IsEnabled());
  window->kiacd->SetValue(true);
  window->ltspice->SetValue(true);
  window->netlist->SetValue(true);
  window->plaintxt->SetValue(true);
  press(window->genButt);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], c.refusal);
  EXPECT_EQ(window->markedField(), named);
  EXPECT_TRUE(field->IsEnabled());
  EXPECT_TRUE(folderEmpty());
  field->SetValue(wxString::FromUTF8(c.mended));
  EXPECT_FALSE(window->markedField());
  EXPECT_TRUE(window->view->canvas->IsShown());
  EXPECT_EQ(field->GetBackgroundColour(), normal);
  EXPECT_EQ(field->GetToolTipText(), ownTip);
  const bool single = std::string(c.supply) == "single";
  EXPECT_EQ(field->IsEnabled(), c.topology != kLumped && (!c.voltage || single));
}

const char* const kGainExample = "; write decibels from -20 to 40 such as 6 or 20";
const char* const kVoltageExample = "; write volts such as 5 or 3.3";

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedGainOrSupply,
    ::testing::Values(
        RefusedText{"GainAboveRange", 0, "dual", false, "50", "40",
                    std::string("Pass-band gain: \"50\" lies outside -20 to +40 dB") + kGainExample},
        RefusedText{"GainBelowRange", kMfb, "single", false, "-21", "-20",
                    std::string("Pass-band gain: \"-21\" lies outside -20 to +40 dB") + kGainExample},
        RefusedText{"GainWord", 0, "dual", false, "abc", "6",
                    std::string("Pass-band gain: \"abc\" is not a number") + kGainExample},
        RefusedText{"GainOfALadder", kLumped, "dual", false, "6", "0",
                    "Pass-band gain: \"6\" cannot be had from a passive LC ladder, whose pass "
                    "band lies at 0 dB; write 0 or choose an active topology"},
        RefusedText{"VoltageZero", 0, "single", true, "0", "5",
                    std::string("Supply voltage: \"0\" must be above 0 and at most 36 V") + kVoltageExample},
        RefusedText{"VoltageNegative", kMfb, "single", true, "-5", "12",
                    std::string("Supply voltage: \"-5\" must be above 0 and at most 36 V") + kVoltageExample},
        RefusedText{"VoltageAboveLimit", 0, "single", true, "40", "36",
                    std::string("Supply voltage: \"40\" must be above 0 and at most 36 V") + kVoltageExample},
        RefusedText{"VoltageWord", 0, "single", true, "x", "3.3",
                    std::string("Supply voltage: \"x\" is not a number") + kVoltageExample},
        // Text that is no number is refused where the field does not apply,
        // as every field's is: it stays enabled until mended.
        RefusedText{"VoltageWordOnTheDualSupply", 0, "dual", true, "x", "5",
                    std::string("Supply voltage: \"x\" is not a number") + kVoltageExample}),
    [](const auto& info) { return std::string(info.param.name); });

// A voltage out of range where no single supply uses it is no refusal.
TEST_F(GainAndSupply, AVoltageOutOfRangeIsNoRefusalOnTheDualSupply) {
  window->vsupplyEntry->SetValue("40");
  EXPECT_FALSE(window->markedField());
  EXPECT_TRUE(window->view->canvas->IsShown());
  chooseSupply("single");
  EXPECT_EQ(window->markedField(), RequestField::vsupply);
}

// "12.34 dB" as a number; NaN for any other text.
double decibelsIn(const std::string& cell) {
  std::smatch m;
  static const std::regex number(R"(^(-?[0-9]+\.[0-9]{2}) dB$)");
  return std::regex_match(cell, m, number) ? std::stod(m[1]) : std::nan("");
}

// The stage gains the written report states, in its order: "...: gain 3.162 (10.00 dB)".
std::vector<std::string> reportedStageGains(const fs::path& report) {
  const std::string text = schematics_test::readFile(report);
  static const std::regex line(R"(: gain [0-9.e+-]+ \((-?[0-9]+\.[0-9]{2}) dB\))");
  std::vector<std::string> gains;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    gains.push_back((*it)[1].str() + " dB");
  return gains;
}

struct GainColumnCase {
  const char* name;
  int fclass;
  const char* order;
  const char* gain;
  std::size_t rows;
  // The stage gains multiply to the pass-band gain; band sections state
  // their own gains at their own centres instead.
  bool product;
};

void PrintTo(const GainColumnCase& c, std::ostream* os) {
  *os << c.name << " (class " << c.fclass << ", order " << c.order << ", " << c.gain << " dB)";
}

class StageGainColumn : public GainAndSupply, public ::testing::WithParamInterface<GainColumnCase> {};

// Every stage's gain (their decibels summing to the pass-band gain), as the
// written report states them, in the preview and after the design is written.
TEST_P(StageGainColumn, StatesTheReportsStageGains) {
  const auto& c = GetParam();
  choose(0, c.fclass);
  window->entrys[kOrder]->SetValue(c.order);
  window->entrys[kCutoff]->SetValue("10k");
  window->gainEntry->SetValue(c.gain);
  const auto preview = gainColumn();
  ASSERT_EQ(preview.size(), c.rows);
  double total = 0;
  for (const auto& cell : preview) {
    EXPECT_FALSE(std::isnan(decibelsIn(cell))) << cell;
    total += decibelsIn(cell);
  }
  if (c.product) {
    EXPECT_NEAR(total, std::stod(c.gain), 0.015);
  }
  window->plaintxt->SetValue(true);
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  EXPECT_EQ(gainColumn(), preview);
  // A unity-gain design's report lists no stage gains.
  if (std::stod(c.gain) != 0) {
    EXPECT_EQ(reportedStageGains(folder.path() / "MyFilter.txt"), preview);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StageGainColumn,
    ::testing::Values(GainColumnCase{"Unity", 0, "4", "0", 2, true},
                      GainColumnCase{"TwentyDecibels", 0, "4", "20", 2, true},
                      GainColumnCase{"FortyOverThreeStages", 0, "5", "40", 3, true},
                      GainColumnCase{"ALoss", 0, "3", "-6", 2, true},
                      GainColumnCase{"HighpassTwelveDecibels", 1, "3", "12", 2, true},
                      GainColumnCase{"BandSections", 2, "4", "20", 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GainAndSupply, ALadderHasNoStageGains) {
  choose(kTopology, kLumped);
  ASSERT_GT(window->view->stages->GetItemCount(), 0);
  for (const auto& cell : gainColumn()) EXPECT_EQ(cell, "");
}

// The circuit curve of a 20 dB design lies 20 dB above the unity-gain one's
// wherever that one is not far down in the stop band, on either supply.
// Disabled until the response library evaluates the stages' gain parts: it
// now reads a 20 dB design's table as the unity-gain circuit, 0 dB.
TEST_F(GainAndSupply, ThePreviewShowsTheCircuit20DecibelsUp) {
  window->entrys[kOrder]->SetValue("4");
  window->entrys[kCutoff]->SetValue("10k");
  for (const char* supply : {"dual", "single"}) {
    chooseSupply(supply);
    const auto unity = curve("circuit");
    ASSERT_FALSE(unity.empty()) << supply;
    window->gainEntry->SetValue("20");
    const auto amplified = curve("circuit");
    ASSERT_EQ(amplified.size(), unity.size()) << supply;
    for (std::size_t i = 0; i < unity.size(); ++i)
      if (unity[i] > -40) {
        ASSERT_NEAR(amplified[i] - unity[i], 20, 0.05) << supply << " point " << i;
      }
    window->gainEntry->SetValue("0");
  }
}

}  // namespace
}  // namespace korvelin::testing
