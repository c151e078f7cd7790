// The plot under the mouse: a dragged rectangle or span zooms with ticks
// made for the view, the wheel zooms about the pointer, a double-click shows
// the whole plot again, the read-out gives every curve's value at the
// pointer; "Export…" writes the plot as shown to SVG and PNG; the stage
// table writes its frequencies with units.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "scratch_folder.h"
#include "window_fixture.h"
#include "xml_check.h"

namespace korvelin::testing {
namespace {

struct RecordedExport : ExportDialogs {
  std::deque<std::optional<wxString>> answers;
  std::vector<std::string> suggested, messages;
  std::optional<wxString> chooseExportFile(wxWindow*, const wxString& name) override {
    suggested.push_back(name.utf8_string());
    return RecordedDialogs::next(answers);
  }
  void showMessage(wxWindow*, const wxString& message) override {
    messages.push_back(message.utf8_string());
  }
};

class PlotCanvasTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    auto recorded = std::make_unique<RecordedExport>();
    exports = recorded.get();
    window->view->setExportDialogs(std::move(recorded));
    window->SetSize(wxSize(1366, 740));
    window->Layout();
  }
  PlotCanvas* canvas() const { return window->view->canvas; }
  const response::PlotModel& shown() const { return *canvas()->plot(); }
  const response::PlotModel& whole() const { return *canvas()->wholePlot(); }

  void mouse(wxEventType type, wxPoint at, bool leftDown = false, int wheel = 0) {
    wxMouseEvent e(type);
    e.m_x = at.x;
    e.m_y = at.y;
    e.m_leftDown = leftDown;
    e.m_wheelRotation = wheel;
    e.m_wheelDelta = 120;
    e.SetEventObject(canvas());
    canvas()->ProcessWindowEvent(e);
  }
  void drag(wxPoint from, wxPoint to) {
    mouse(wxEVT_LEFT_DOWN, from, true);
    mouse(wxEVT_MOTION, (from + to) / 2, true);
    mouse(wxEVT_MOTION, to, true);
    mouse(wxEVT_LEFT_UP, to);
  }
  void chooseQuantity(int index) {
    window->view->quantity->SetSelection(index);
    sendClick(window->view->quantity, wxEVT_CHOICE, index);
  }
  // A design with its circuit: two curves, ideal and circuit.
  void create() {
    window->pathname = wxString::FromUTF8(folder.path().string());
    window->plaintxt->SetValue(true);
    window->entrys[0]->SetValue("5");
    press(window->genButt);
    ASSERT_TRUE(dialogs->messages.empty());
  }
  std::string slurp(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  RecordedExport* exports = nullptr;
  schematics_test::ScratchFolder folder;
};

// Every labelled tick of a zoomed axis lies in the view, and there are some.
void expectTicksInView(const response::Axis& a) {
  int labelled = 0;
  for (const auto& t : a.ticks) {
    EXPECT_GE(t.value, a.from * (1 - 1e-9) - 1e-12) << t.label;
    EXPECT_LE(t.value, a.to * (1 + 1e-9) + 1e-12) << t.label;
    labelled += !t.label.empty();
  }
  EXPECT_GE(labelled, 2);
}

TEST_F(PlotCanvasTest, DraggedRectangleZoomsAndDoubleClickResets) {
  const auto from = canvas()->pixelOf(300, -5), to = canvas()->pixelOf(3000, -45);
  drag(from, to);
  // The view is the rectangle, to the pixel.
  EXPECT_NEAR(std::log10(shown().x.from), std::log10(300), 0.02);
  EXPECT_NEAR(std::log10(shown().x.to), std::log10(3000), 0.02);
  const double dbPerPixel = (whole().y.to - whole().y.from) / 100;
  EXPECT_NEAR(shown().y.from, -45, dbPerPixel);
  EXPECT_NEAR(shown().y.to, -5, dbPerPixel);
  expectTicksInView(shown().x);
  expectTicksInView(shown().y);
  EXPECT_NE(shown().x.ticks.size(), whole().x.ticks.size());
  mouse(wxEVT_LEFT_DCLICK, canvas()->pixelOf(1000, -10));
  EXPECT_DOUBLE_EQ(shown().x.from, whole().x.from);
  EXPECT_DOUBLE_EQ(shown().x.to, whole().x.to);
  EXPECT_DOUBLE_EQ(shown().y.from, whole().y.from);
  EXPECT_EQ(shown().x.ticks.size(), whole().x.ticks.size());
}

TEST_F(PlotCanvasTest, SidewaysSpanZoomsTheFrequenciesOnly) {
  drag(canvas()->pixelOf(500, -20), canvas()->pixelOf(2000, -20));
  EXPECT_NEAR(std::log10(shown().x.from), std::log10(500), 0.02);
  EXPECT_NEAR(std::log10(shown().x.to), std::log10(2000), 0.02);
  EXPECT_DOUBLE_EQ(shown().y.from, whole().y.from);
  EXPECT_DOUBLE_EQ(shown().y.to, whole().y.to);
  // A click that does not move zooms nothing.
  const auto before = shown().x;
  drag(canvas()->pixelOf(1000, -20), canvas()->pixelOf(1000, -20) + wxPoint(2, 2));
  EXPECT_DOUBLE_EQ(shown().x.from, before.from);
  EXPECT_DOUBLE_EQ(shown().x.to, before.to);
}

TEST_F(PlotCanvasTest, WheelZoomsAboutThePointer) {
  const wxPoint at = canvas()->pixelOf(1000, -20);
  const double decades = std::log10(whole().x.to / whole().x.from);
  mouse(wxEVT_MOUSEWHEEL, at, false, 120);
  EXPECT_NEAR(std::log10(shown().x.to / shown().x.from), decades / 1.25, 1e-9);
  // The frequency under the pointer stays under it.
  EXPECT_NEAR(canvas()->pixelOf(1000, -20).x, at.x, 1);
  expectTicksInView(shown().x);
  // Out again, never beyond the whole plot.
  for (int i = 0; i < 5; ++i) mouse(wxEVT_MOUSEWHEEL, at, false, -120);
  EXPECT_DOUBLE_EQ(shown().x.from, whole().x.from);
  EXPECT_DOUBLE_EQ(shown().x.to, whole().x.to);
}

// The zoom stays while the fields change the design; another quantity shows
// whole, and so does a new design when nothing was zoomed.
TEST_F(PlotCanvasTest, ZoomStaysForTheSameQuantityOnly) {
  window->entrys[1]->SetValue("10k");  // the cutoff: the frequencies move up a decade
  EXPECT_DOUBLE_EQ(shown().x.from, whole().x.from);
  EXPECT_DOUBLE_EQ(shown().x.to, whole().x.to);
  EXPECT_NEAR(whole().x.to, 1e6, 1);
  window->entrys[1]->SetValue("1k");
  drag(canvas()->pixelOf(500, -2), canvas()->pixelOf(2000, -30));
  window->entrys[0]->SetValue("6");
  EXPECT_NEAR(std::log10(shown().x.from), std::log10(500), 0.02);
  EXPECT_NEAR(shown().y.from, -30, 2);
  chooseQuantity(3);
  EXPECT_EQ(shown().title, "Step response (ideal)");
  EXPECT_DOUBLE_EQ(shown().x.to, whole().x.to);
}

// Fields that describe no design leave no plot: the mouse finds nothing to
// zoom or read, and a new design shows whole.
TEST_F(PlotCanvasTest, MouseWithoutAPlotDoesNothing) {
  const wxPoint inside = canvas()->pixelOf(1000, -20);
  window->entrys[0]->SetValue("abc");
  ASSERT_FALSE(canvas()->plot().has_value());
  drag(inside - wxPoint(40, 40), inside + wxPoint(40, 40));
  mouse(wxEVT_MOUSEWHEEL, inside, false, 120);
  mouse(wxEVT_MOTION, inside);
  mouse(wxEVT_LEFT_DCLICK, inside);
  EXPECT_EQ(canvas()->readout(), "");
  EXPECT_FALSE(canvas()->plot().has_value());
  canvas()->zoomTo(NAN, 1e3, -10, NAN);
  EXPECT_FALSE(canvas()->plot().has_value());
  window->entrys[0]->SetValue("3");
  ASSERT_TRUE(canvas()->plot().has_value());
  EXPECT_DOUBLE_EQ(shown().x.from, whole().x.from);
  // A view of no width is no view: the whole plot stays.
  canvas()->zoomTo(NAN, 1e3, -10, NAN);
  EXPECT_DOUBLE_EQ(shown().x.to, whole().x.to);
  EXPECT_DOUBLE_EQ(shown().y.from, whole().y.from);
}

// "ideal -3.012dB   circuit -3.015dB": each curve's number after its name,
// a plain decimal followed by the unit.
double valueAfter(const std::string& readout, const std::string& label) {
  const std::regex number(label + " (-?[0-9.]+)dB( |$)");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(readout, m, number)) << readout;
  return m.empty() ? NAN : std::stod(m[1].str());
}

TEST_F(PlotCanvasTest, ReadOutGivesEveryCurveAtThePointer) {
  create();
  ASSERT_EQ(shown().series.size(), 2u);
  const auto& s = shown().series;
  for (double f : {300.0, 1000.0, 2500.0}) {
    const auto i = static_cast<std::size_t>(std::lower_bound(s[0].x.begin(), s[0].x.end(), f) -
                                            s[0].x.begin());
    mouse(wxEVT_MOTION, canvas()->pixelOf(s[0].x[i], -20));
    const std::string readout = canvas()->readout();
    ASSERT_EQ(readout.rfind("f = ", 0), 0u) << readout;
    for (const auto& curve : s) {
      // Within what a pixel's step along the curve and four digits allow.
      const double step =
          std::max(std::abs(curve.y[i + 1] - curve.y[i]), std::abs(curve.y[i] - curve.y[i - 1]));
      EXPECT_NEAR(valueAfter(readout, curve.label), curve.y[i],
                  step + 5e-4 * std::abs(curve.y[i]) + 1e-3)
          << readout;
    }
  }
  // Off the frame, no read-out.
  mouse(wxEVT_MOTION, wxPoint(1, 1));
  EXPECT_EQ(canvas()->readout(), "");
}

TEST_F(PlotCanvasTest, ExportWritesTheViewAsShown) {
  drag(canvas()->pixelOf(700, 2), canvas()->pixelOf(1400, -12));
  const auto svg = folder.path() / "zoomed.svg", png = folder.path() / "zoomed.png";
  exports->answers = {wxString::FromUTF8(svg.string()), wxString::FromUTF8(png.string())};
  for (int i = 0; i < 2; ++i) pressOnly(window->view->exportButton);
  EXPECT_TRUE(exports->messages.empty()) << exports->messages.front();
  ASSERT_FALSE(exports->suggested.empty());
  EXPECT_EQ(exports->suggested[0], "Magnitude.svg");
  const std::string drawing = slurp(svg);
  EXPECT_EQ(xmlError(drawing), "");
  // A tick label of the zoomed view that the whole plot does not have.
  std::string zoomOnly;
  for (const auto& t : shown().x.ticks) {
    const bool inWhole = std::any_of(whole().x.ticks.begin(), whole().x.ticks.end(),
                                     [&](const auto& w) { return w.label == t.label; });
    if (!t.label.empty() && !inWhole) zoomOnly = t.label;
  }
  ASSERT_FALSE(zoomOnly.empty());
  EXPECT_NE(drawing.find(">" + zoomOnly + "<"), std::string::npos) << zoomOnly;
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(picture.GetSize(), canvas()->GetClientSize());
}

TEST_F(PlotCanvasTest, ExportOfEveryQuantityParses) {
  for (int q = 0; q < 4; ++q) {
    chooseQuantity(q);
    const auto path = folder.path() / ("q" + std::to_string(q));  // no suffix: SVG
    exports->answers = {wxString::FromUTF8(path.string())};
    pressOnly(window->view->exportButton);
    const std::string drawing = slurp(path.string() + ".svg");
    EXPECT_EQ(xmlError(drawing), "") << q;
    EXPECT_NE(drawing.find(">" + shown().title + "<"), std::string::npos) << q;
  }
  EXPECT_TRUE(exports->messages.empty());
}

TEST_F(PlotCanvasTest, ExportFailureIsToldAndCancelWritesNothing) {
  exports->answers = {std::nullopt};
  pressOnly(window->view->exportButton);
  EXPECT_TRUE(exports->messages.empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  for (const char* name : {"missing/plot.svg", "missing/plot.png"}) {
    exports->answers = {wxString::FromUTF8((folder.path() / name).string())};
    pressOnly(window->view->exportButton);
  }
  ASSERT_EQ(exports->messages.size(), 2u);
  EXPECT_NE(exports->messages[0].find("plot.svg"), std::string::npos) << exports->messages[0];
  EXPECT_NE(exports->messages[1].find("plot.png"), std::string::npos) << exports->messages[1];
  // Without a design there is nothing to export, and it says so.
  window->entrys[0]->SetValue("abc");
  EXPECT_NE(window->view->exportPlot((folder.path() / "none.svg").string()), "");
}

// f0 and the zero with units ("1kHz", never "1e+03Hz"), Q in up to four digits.
TEST_F(PlotCanvasTest, StageTableWritesEngineeringValues) {
  window->pathname = wxString::FromUTF8(folder.path().string());
  window->plaintxt->SetValue(true);
  choose(1, 4);  // elliptic: stages with zeros
  window->entrys[0]->SetValue("4");
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  auto* stages = window->view->stages;
  ASSERT_EQ(stages->GetItemCount(), 2);
  const std::regex hz(R"(^[0-9]+(\.[0-9]+)?(k|M)?Hz$)"), q(R"(^0*\.?0*([0-9.]+)$)");
  for (int i = 0; i < 2; ++i) {
    for (int column : {2, 4}) {
      const std::string text = stages->GetItemText(i, column).utf8_string();
      EXPECT_TRUE(std::regex_match(text, hz)) << i << " " << column << ": " << text;
    }
    // A plain decimal of at most four significant digits.
    const std::string quality = stages->GetItemText(i, 3).utf8_string();
    std::smatch digits;
    ASSERT_TRUE(std::regex_match(quality, digits, q)) << quality;
    EXPECT_LE(std::count_if(digits[1].first, digits[1].second, ::isdigit), 4) << quality;
  }
  // A Butterworth's stages all lie at its cutoff, 1 kHz: exactly "1kHz".
  choose(1, 0);
  window->entrys[0]->SetValue("5");
  press(window->genButt);
  ASSERT_EQ(stages->GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stages->GetItemText(i, 2), "1kHz") << i;
}

}  // namespace
}  // namespace korvelin::testing
