// The window's modal boxes fit a 1366 x 768 screen: where a box goes (a pure
// rule), and the real boxes measured on the screen while they are shown.
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <functional>
#include <ostream>

#include "../../src/wxFrontend/src/dialog_fit.h"
#include "window_fixture.h"

// The native boxes of the GTK port are measured and closed through GTK: wx
// knows neither their size nor, for the message box, their window.
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkDialog GtkDialog;
extern "C" {
void gtk_window_get_size(GtkWindow* window, int* width, int* height);
void gtk_window_get_position(GtkWindow* window, int* x, int* y);
void gtk_dialog_response(GtkDialog* dialog, int response);
}

namespace korvelin::testing {
namespace {

using window::fittedDialogRect;
using window::kLargestDialogHeight;
using window::kLargestDialogWidth;
using window::kTitleBarRoom;

struct FitCase {
  const char* name;
  wxRect shown, screen, over, expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FittedRect : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedRect, FitsTheScreenBelowItsTitleBar) {
  const auto& c = GetParam();
  const wxRect r = fittedDialogRect(c.shown, c.screen, c.over);
  EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  EXPECT_TRUE(c.screen.Contains(r));
  EXPECT_GE(r.y, c.screen.y + kTitleBarRoom);
  EXPECT_LE(r.width, std::min(c.shown.width, kLargestDialogWidth));
  EXPECT_LE(r.height, std::min(c.shown.height, kLargestDialogHeight));
}

const wxRect kLaptop(0, 0, 1366, 768), kFrame(0, 0, 1340, 720);

INSTANTIATE_TEST_SUITE_P(
    Cases, FittedRect,
    ::testing::Values(
        // A message box that fits stays where the toolkit put it.
        FitCase{"FitsAndStays", {540, 311, 259, 98}, kLaptop, kFrame, {540, 311, 259, 98}},
        // The file chooser's own size, 822 high, centred on the window.
        FitCase{"TallChooserShrinks", {122, -27, 1096, 822}, kLaptop, kFrame, {190, 40, 960, 640}},
        // Small enough, but its title bar above the screen: centred again.
        FitCase{"AboveTheScreenMoves", {100, -10, 400, 300}, kLaptop, kFrame, {470, 210, 400, 300}},
        // A smaller screen with a panel on top: no larger than what is left.
        FitCase{"SmallScreen", {0, 0, 1096, 822}, {0, 30, 800, 570}, {0, 30, 800, 570},
                {0, 70, 800, 530}},
        // A window half off the screen: the box stays on it.
        FitCase{"WindowOffTheScreen", {900, 300, 500, 300}, kLaptop, {1000, 500, 1340, 720},
                {866, 468, 500, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the size and place of the next modal box once it has settled on
// the screen (the box is fitted from its modal loop), then cancels it.
class Measure : public wxModalDialogHook {
 public:
  wxRect rect;
  int measured = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    last_ = wxRect();
    ticks_ = 0;
    timer_.Bind(wxEVT_TIMER, [this, dialog](wxTimerEvent&) { tick(dialog); });
    timer_.Start(100);
    return wxID_NONE;
  }
  void Exit(wxDialog*) override { timer_.Stop(); }

 private:
  void tick(wxDialog* dialog) {
    auto* native = reinterpret_cast<GtkWindow*>(dialog->GetHandle());
    if (!native) return;
    wxRect now;
    gtk_window_get_size(native, &now.width, &now.height);
    gtk_window_get_position(native, &now.x, &now.y);
    // The same for three ticks, or three seconds gone: measured.
    stable_ = now == last_ ? stable_ + 1 : 0;
    last_ = now;
    if (stable_ < 3 && ++ticks_ < 30) return;
    timer_.Stop();
    rect = now;
    ++measured;
    // The toolkit's own boxes answer GTK; a box made of wx controls, wx.
    const bool native_box = wxDynamicCast(dialog, wxMessageDialog) ||
                            wxDynamicCast(dialog, wxFileDialog) || wxDynamicCast(dialog, wxDirDialog);
    if (native_box) {
      gtk_dialog_response(reinterpret_cast<GtkDialog*>(native), -6 /* GTK_RESPONSE_CANCEL */);
    } else {
      dialog->EndModal(wxID_CANCEL);
    }
  }
  wxTimer timer_;
  wxRect last_;
  int stable_ = 0, ticks_ = 0;
};

struct RealBox {
  const char* name;
  std::function<void(WxDialogs&, wxWindow*)> show;
};

void PrintTo(const RealBox& b, std::ostream* os) { *os << b.name; }

class RealBoxes : public WindowTest, public ::testing::WithParamInterface<RealBox> {};

TEST_P(RealBoxes, FitTheScreen) {
  Measure measure;
  measure.Register();
  WxDialogs boxes;
  GetParam().show(boxes, window);
  measure.Unregister();
  ASSERT_EQ(measure.measured, 1);
  const wxRect r = measure.rect;
  const wxRect screen = wxDisplay(0u).GetClientArea();
  const std::string where = std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                            std::to_string(r.width) + "x" + std::to_string(r.height);
  EXPECT_LE(r.width, 1366) << where;
  EXPECT_LE(r.height, 768 - kTitleBarRoom) << where;
  EXPECT_TRUE(screen.Contains(r)) << where;
  EXPECT_GE(r.y, screen.y + kTitleBarRoom) << where;
  EXPECT_GT(r.width, 100) << where;  // shown, not collapsed
  EXPECT_GT(r.height, 50) << where;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RealBoxes,
    ::testing::Values(
        RealBox{"FolderChooser", [](WxDialogs& d, wxWindow* w) { d.chooseFolder(w); }},
        RealBox{"OpenDesign", [](WxDialogs& d, wxWindow* w) { d.chooseDesignToOpen(w); }},
        RealBox{"SaveDesign",
                [](WxDialogs& d, wxWindow* w) { d.chooseDesignToSave(w, "MyFilter.korvelin"); }},
        RealBox{"Message",
                [](WxDialogs& d, wxWindow* w) { d.showMessage(w, "Please fill out all Entry fields.\n"); }},
        // A refusal of many lines still leaves the box on the screen.
        RealBox{"LongMessage",
                [](WxDialogs& d, wxWindow* w) {
                  wxString text;
                  for (int i = 0; i < 60; ++i) text << "Line " << i << " of a long refusal.\n";
                  d.showMessage(w, text);
                }},
        RealBox{"About", [](WxDialogs& d, wxWindow* w) { d.showAbout(w, "Korvelin\nabout"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvelin::testing
