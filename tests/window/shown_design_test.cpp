// What the window shows is what the form says: the design of the fields as
// they stand (computed without writing files), the written design only until
// the form changes, a refusal in the plot's place with its field marked, and
// a ladder's terminations under the plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

constexpr int kOrder = 0, kCutoff = 1, kStop = 2, kRipple = 4, kImpedance = 8;
constexpr int kClass = 0, kType = 1, kTopology = 2;
constexpr int kBandPass = 2, kChebyshevI = 2, kLumped = 2;

class ShownDesign : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window->pathname = wxString::FromUTF8(folder.path().string());
    window->plaintxt->SetValue(true);
  }
  const std::optional<response::PlotModel>& plot() const { return window->view->canvas->plot(); }
  std::string filesLine() const { return window->view->filesLine->GetLabel().utf8_string(); }
  std::string refusal() const { return shownRefusal(); }
  bool refusalShown() const {
    return window->view->refusalText->IsShown() && !window->view->canvas->IsShown();
  }
  int rows() const { return window->view->stages->GetItemCount(); }
  std::string terminations() const {
    return window->view->terminationsLine->GetLabel().utf8_string();
  }
  // The circuit curve of the plot shown (magnitude, dB).
  std::vector<double> circuit() const {
    if (!plot()) return {};
    for (const auto& s : plot()->series)
      if (s.label == "circuit") return s.y;
    return {};
  }
  void typeInto(int entry, const char* text) {
    window->entrys[entry]->SetValue(wxString::FromUTF8(text));
  }
  schematics_test::ScratchFolder folder;
};

// A lumped order-8 design written, then 3 typed: the plot and the table are
// the order-3 ladder's at once, and the written design's line and status go.
TEST_F(ShownDesign, TypingAfterCreateShowsTheNewFields) {
  choose(kTopology, kLumped);
  typeInto(kOrder, "8");
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  EXPECT_EQ(rows(), 10);  // source, eight elements, load
  EXPECT_NE(filesLine().find("Written: "), std::string::npos);
  EXPECT_NE(status(), "");
  typeInto(kOrder, "3");
  EXPECT_EQ(rows(), 5);
  EXPECT_EQ(filesLine(), "No files written yet.");
  EXPECT_EQ(status(), "");
  ASSERT_TRUE(plot());
  EXPECT_EQ(plot()->series.size(), 2u);
}

// "Get minimum n" writes the order it finds: the design of that order is shown.
TEST_F(ShownDesign, TheOrderFoundIsTheOrderShown) {
  press(window->genButt);
  ASSERT_EQ(rows(), 1);  // order 2: one Sallen-Key section
  press(window->buttons[0]);
  ASSERT_EQ(entry(kOrder), "3");
  EXPECT_EQ(rows(), 2);  // order 3: a first-order stage and a section
  EXPECT_EQ(filesLine(), "No files written yet.");
  EXPECT_EQ(status(), "");
}

// Pressing "Create Netlists" on fields the driver refuses shows the refusal
// in the plot's place, not the design shown before.
TEST_F(ShownDesign, ARefusedCreateReplacesTheLastDesign) {
  press(window->genButt);
  ASSERT_TRUE(plot());
  window->plaintxt->SetValue(false);  // no event: the written design stays
  press(window->genButt);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_TRUE(refusalShown());
  EXPECT_FALSE(plot());
  EXPECT_EQ(refusal(), dialogs->messages[0]);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(filesLine(), "No files written yet.");
}

// What "Create Netlists" refuses the preview never draws: an odd active
// band-pass of halves is its refusal, in the plot's place.
TEST_F(ShownDesign, ThePreviewShowsWhatCreateWouldRefuse) {
  choose(kClass, kBandPass);
  typeInto(kOrder, "3");
  ASSERT_TRUE(plot());
  window->bandFormChoice->SetStringSelection("halves");
  sendClick(window->bandFormChoice, wxEVT_CHOICE, window->bandFormChoice->GetSelection());
  EXPECT_FALSE(plot());
  EXPECT_TRUE(refusalShown());
  EXPECT_NE(refusal().find("takes even orders only"), std::string::npos) << refusal();
  EXPECT_EQ(window->markedField(), RequestField::order);
  EXPECT_EQ(rows(), 0);
  press(window->genButt);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], refusal());
  typeInto(kOrder, "4");
  EXPECT_TRUE(plot());
  EXPECT_FALSE(refusalShown());
  EXPECT_FALSE(window->markedField());
}

// A design that takes longer than typing may wait for (an order-30 elliptic
// band-pass pre-distorted for an op-amp and snapped to E96 takes a second or
// more) is shown when it is done, a note in the plot's place meanwhile; of
// requests typed in between only the latest is shown.
TEST_F(ShownDesign, ALongDesignIsShownWhenDoneAndOnlyTheLatest) {
  window->setPreviewBudget(std::chrono::milliseconds(0));
  DesignRequest heavy = window->gatherRequest();
  heavy.fclass = kBandPass;
  heavy.ftype = 4;  // elliptic
  heavy.order = "30";
  heavy.gbw = "1Meg";
  heavy.series = "E96";
  window->applyRequest(heavy);
  EXPECT_TRUE(window->previewRunning());
  EXPECT_FALSE(plot());
  EXPECT_EQ(refusal(), "Computing the design of the fields...");
  typeInto(kOrder, "4");
  window->waitForPreview();
  EXPECT_FALSE(window->previewRunning());
  ASSERT_TRUE(plot());
  const auto latest = designValues(window->gatherRequest());
  ASSERT_FALSE(latest.table.empty());
  EXPECT_EQ(rows(), static_cast<int>(latest.table.size()));  // one row a stage
  wxTheApp->ProcessPendingEvents();  // a hand-over of order 30, were one queued, is dropped
  EXPECT_EQ(rows(), static_cast<int>(latest.table.size()));
}

// "Create Netlists" pressed while the preview is computed: the written
// design stays shown, the preview of the same fields does not replace it.
TEST_F(ShownDesign, APreviewStillComputedDoesNotReplaceTheWrittenDesign) {
  window->setPreviewBudget(std::chrono::milliseconds(0));
  typeInto(kOrder, "5");
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  window->waitForPreview();
  wxTheApp->ProcessPendingEvents();
  EXPECT_NE(filesLine().find("Written: "), std::string::npos) << filesLine();
  EXPECT_EQ(rows(), 3);
  EXPECT_NE(status(), "");
}

// One refused field: the refusal it gets, in the plot's place, and the
// field marked until it is mended.
struct RefusedField {
  const char* name;
  int entry;  // -1: the op-amp's gain-bandwidth
  const char* text;
  const char* mended;
  std::string refusal;
  RequestField field;
};

void PrintTo(const RefusedField& c, std::ostream* os) { *os << c.name << " \"" << c.text << '"'; }

class RefusedFieldIsMarked : public ShownDesign, public ::testing::WithParamInterface<RefusedField> {
 protected:
  wxTextCtrl* control() const {
    return GetParam().entry < 0 ? window->gbwEntry : window->entrys[GetParam().entry];
  }
};

TEST_P(RefusedFieldIsMarked, UntilItIsMended) {
  const auto& c = GetParam();
  wxTextCtrl* field = control();
  const wxColour normal = field->GetBackgroundColour();
  const wxString ownTip = field->GetToolTipText();
  field->SetValue(wxString::FromUTF8(c.text));
  EXPECT_FALSE(plot());
  EXPECT_TRUE(refusalShown());
  EXPECT_EQ(refusal(), c.refusal);
  EXPECT_EQ(window->markedField(), c.field);
  EXPECT_NE(field->GetBackgroundColour(), normal);
  EXPECT_EQ(field->GetToolTipText().utf8_string(), c.refusal);
  // The same words when "Create Netlists" is pressed, field still marked.
  press(window->genButt);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0], c.refusal);
  EXPECT_EQ(status(), c.refusal);
  EXPECT_EQ(window->markedField(), c.field);
  field->SetValue(wxString::FromUTF8(c.mended));
  EXPECT_TRUE(plot());
  EXPECT_FALSE(refusalShown());
  EXPECT_FALSE(window->markedField());
  EXPECT_EQ(field->GetBackgroundColour(), normal);
  EXPECT_EQ(field->GetToolTipText(), ownTip);
  EXPECT_EQ(status(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFieldIsMarked,
    ::testing::Values(
        RefusedField{"word_in_cutoff", kCutoff, "abc", "1k",
                     "Cutoff frequency: \"abc\" is not a number; write 1.5k, 4n7 or 1e3",
                     RequestField::fc},
        RefusedField{"unit_in_cutoff", kCutoff, "1kHz", "1k",
                     "Cutoff frequency: \"1kHz\" is not a number; write 1.5k, 4n7 or 1e3",
                     RequestField::fc},
        RefusedField{"comma_in_cutoff", kCutoff, "1,5k", "1.5k",
                     "Cutoff frequency: \"1,5k\" is not a number; write 1.5k, 4n7 or 1e3",
                     RequestField::fc},
        RefusedField{"empty_stop_frequency", kStop, "", "10k",
                     "Stop-band frequency: empty; write 1.5k, 4n7 or 1e3", RequestField::fs},
        RefusedField{"order_zero", kOrder, "0", "2",
                     "Filter order: must be at least 1; write a whole number such as 4",
                     RequestField::order},
        RefusedField{"ripple_read_though_unused", kRipple, "x", "1",
                     "Pass-band ripple: \"x\" is not a number; write decibels such as 1 or 0.5",
                     RequestField::rip},
        // The op-amp field has a tooltip of its own; it comes back when mended.
        RefusedField{"word_as_op_amp", -1, "fast", "3Meg",
                     "The op-amp gain-bandwidth is not a number: type the gain-bandwidth product "
                     "in Hz with an SI prefix (\"3Meg\") or an exponent (\"3e6\"), or \"ideal\" "
                     "for an ideal op-amp.",
                     RequestField::gbw}),
    [](const auto& info) { return std::string(info.param.name); });

// The LC Chebyshev I band-pass of order 6: its ladder needs an unequal load,
// the line under the plot says so, and the preview is the circuit that is
// written, its pass band as far below 0 dB as the terminations put it.
TEST_F(ShownDesign, AnEvenChebyshevLadderShowsAndUsesItsTerminations) {
  choose(kTopology, kLumped);
  choose(kClass, kBandPass);
  choose(kType, kChebyshevI);
  typeInto(kOrder, "6");
  EXPECT_TRUE(window->view->terminationsLine->IsShown());
  EXPECT_EQ(terminations(),
            "Source 50Ω, load 18.8Ω: even-order Chebyshev I ladders need an unequal load");
  const std::vector<double> preview = circuit();
  ASSERT_FALSE(preview.empty());
  // 50 Ω into 18.8 Ω: at best half the source voltage times sqrt(18.8/50),
  // -10.3 dB, the ripple's bottom 1 dB below that.
  const double ratio = std::tanh(std::log(1 / std::tanh(std::log(10.0) / 40)) / 4);
  const double bestDb = 20 * std::log10(0.5 * ratio);
  const double top = *std::max_element(preview.begin(), preview.end());
  EXPECT_NEAR(top, bestDb, 0.05);
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  ASSERT_NE(filesLine().find("Written: "), std::string::npos);
  const std::vector<double> written = circuit();
  ASSERT_EQ(written.size(), preview.size());
  for (std::size_t i = 0; i < written.size(); ++i) ASSERT_NEAR(written[i], preview[i], 1e-9) << i;
  EXPECT_NE(terminations().find("load 18.8"), std::string::npos);
}

// Stages pre-distorted for a real op-amp: the table says its f0 and Q are
// read with an ideal op-amp, and says nothing of the kind for an ideal design.
TEST_F(ShownDesign, PreDistortedStageFiguresSayWhatTheyAre) {
  const auto title = [this](int column) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    window->view->stages->GetColumn(column, item);
    return item.GetText().utf8_string();
  };
  EXPECT_EQ(title(2), "f0");
  window->gbwEntry->SetValue("1Meg");
  EXPECT_EQ(title(2), "f0 (ideal op-amp)");
  EXPECT_EQ(title(3), "Q (ideal op-amp)");
  EXPECT_NE(window->view->stages->GetToolTipText().Find("pre-distorted"), wxNOT_FOUND);
  window->gbwEntry->SetValue("ideal");
  EXPECT_EQ(title(2), "f0");
  EXPECT_EQ(title(3), "Q");
}

// Equal terminations are said to be equal; an active design has none (the
// line stays in its place, empty, so that the plot does not move).
TEST_F(ShownDesign, TerminationsLineOnlyForLadders) {
  EXPECT_EQ(terminations(), "");
  choose(kTopology, kLumped);
  typeInto(kImpedance, "600");
  EXPECT_TRUE(window->view->terminationsLine->IsShown());
  EXPECT_EQ(terminations(), "Source 600Ω, load 600Ω (equal terminations)");
  typeInto(kImpedance, "-5");
  EXPECT_EQ(terminations(), "");
  choose(kTopology, 0);
  EXPECT_EQ(terminations(), "");
}

}  // namespace
}  // namespace korvelin::testing
