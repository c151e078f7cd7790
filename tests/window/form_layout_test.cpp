// The form's layout: every control stays where it is whatever is chosen (the
// fields that do not apply are disabled, not hidden), and the window fits a
// 1366 x 768 screen with nothing cut or squeezed.
#include <map>
#include <ostream>
#include <string>

#include "window_fixture.h"

namespace korvelin::testing {
namespace {

struct Placement {
  wxRect rect;
  bool shown;
  bool operator==(const Placement&) const = default;
};

// A window's name in the tree: its parent's, its index and its class.
std::string childName(const std::string& parent, int index, const wxWindow* child) {
  return parent + "/" + std::to_string(index) + ":" +
         wxString(child->GetClassInfo()->GetClassName()).utf8_string();
}

// Where every window of the frame is, by its place in the tree. A list's
// own inner windows are its business: its rows' area gives room to a
// sideways scroll bar when a design's parts are wider than the list, which
// moves nothing around it.
void collect(const wxWindow* w, const std::string& path, std::map<std::string, Placement>& out) {
  out[path] = {w->GetRect(), w->IsShown()};
  if (wxDynamicCast(w, wxListCtrl)) return;
  int i = 0;
  for (const wxWindow* child : w->GetChildren()) collect(child, childName(path, i++, child), out);
}

class FormLayout : public WindowTest {
 protected:
  // The layout as the sizers make it now (a choice that hid or showed a
  // control would move the others once laid out).
  std::map<std::string, Placement> placements() {
    window->Layout();
    window->view->Layout();
    wxYield();  // the files line lays out again after its own size
    std::map<std::string, Placement> out;
    collect(window, "frame", out);
    return out;
  }
};

// Each pair of choices of one box, one after the other, from a band-pass
// elliptic lumped design (every field that ever gets disabled is then
// disabled by one box or another).
class NothingMoves : public FormLayout, public ::testing::WithParamInterface<int> {};

TEST_P(NothingMoves, WhenAChoiceChanges) {
  choose(0, 2);
  choose(1, 4);
  choose(2, 2);
  const int box = GetParam();
  const auto before = placements();
  const int count = static_cast<int>(window->radios[box]->GetCount());
  for (int from = 0; from < count; ++from)
    for (int to = 0; to < count; ++to) {
      choose(box, from);
      choose(box, to);
      const auto after = placements();
      ASSERT_EQ(after.size(), before.size());
      for (const auto& [path, was] : before) {
        const auto& now = after.at(path);
        EXPECT_EQ(now, was) << path << " after " << from << " -> " << to << ": at " << now.rect.x
                            << "," << now.rect.y << " " << now.rect.width << "x"
                            << now.rect.height << (now.shown ? "" : " hidden") << ", was at "
                            << was.rect.x << "," << was.rect.y << " " << was.rect.width << "x"
                            << was.rect.height;
      }
    }
}

std::string boxName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Class", "Type", "Topology", "Bessel"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Boxes, NothingMoves, ::testing::Values(0, 1, 2, 3), boxName);

// The supply enables and disables the supply voltage, moving nothing, on an
// active design (where it applies) and on a ladder (where it does not).
TEST_F(FormLayout, NothingMovesWhenTheSupplyChanges) {
  const auto chooseSupply = [this](const char* name) {
    window->supplyChoice->SetStringSelection(name);
    sendClick(window->supplyChoice, wxEVT_CHOICE, window->supplyChoice->GetSelection());
  };
  const auto before = placements();
  for (int topology : {0, 2}) {
    choose(2, topology);
    for (const char* supply : {"single", "dual", "single"}) {
      chooseSupply(supply);
      const auto after = placements();
      ASSERT_EQ(after.size(), before.size());
      for (const auto& [path, was] : before)
        EXPECT_EQ(after.at(path), was) << path << " after topology " << topology << ", " << supply;
    }
    chooseSupply("dual");
  }
}

// Which fields apply to a design of the class, type and topology chosen.
struct Applicability {
  const char* name;
  int fclass, type, topology;
  // Entries 0..9 as '1' enabled and '0' disabled: order, cutoff, stop-band
  // frequency, attenuation, ripple, resistor, lower and upper corner,
  // impedance, file name.
  const char* entries;
  bool bessel, bandForm, opAmp;
};

void PrintTo(const Applicability& a, std::ostream* os) {
  *os << a.name << " (class " << a.fclass << ", type " << a.type << ", topology " << a.topology
      << ": " << a.entries << ")";
}

class ApplicableFields : public FormLayout, public ::testing::WithParamInterface<Applicability> {};

TEST_P(ApplicableFields, AreEnabledAndTheOthersDisabledButShown) {
  const auto& c = GetParam();
  // From the opposite corner of the choices, so that every field changes.
  choose(0, c.fclass < 2 ? 2 : 0);
  choose(1, c.type == 1 ? 4 : 1);
  choose(2, c.topology == 2 ? 0 : 2);
  choose(0, c.fclass);
  choose(1, c.type);
  choose(2, c.topology);
  for (int k = 0; k < MainWindow::kEntries; ++k) {
    EXPECT_EQ(window->entrys[k]->IsEnabled(), c.entries[k] == '1') << "entry " << k;
    EXPECT_EQ(window->entryLabels[k]->IsEnabled(), c.entries[k] == '1') << "label " << k;
    EXPECT_TRUE(window->entrys[k]->IsShown()) << k;
  }
  EXPECT_EQ(window->radios[3]->IsEnabled(), c.bessel);
  EXPECT_TRUE(window->radios[3]->IsShown());
  EXPECT_EQ(window->bandFormChoice->IsEnabled(), c.bandForm);
  EXPECT_EQ(window->gbwEntry->IsEnabled(), c.opAmp);
  EXPECT_EQ(window->aolEntry->IsEnabled(), c.opAmp);
  EXPECT_EQ(window->opAmpPackageChoice->IsEnabled(), c.opAmp);
  EXPECT_TRUE(window->footprintsChoice->IsEnabled());  // the bill of materials lists them too
  // The gain and the supply go with the op-amps; the voltage with a single
  // supply, not the default.
  EXPECT_EQ(window->gainEntry->IsEnabled(), c.opAmp);
  EXPECT_EQ(window->supplyChoice->IsEnabled(), c.opAmp);
  EXPECT_FALSE(window->vsupplyEntry->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApplicableFields,
    ::testing::Values(
        Applicability{"LowpassButterworthSallenKey", 0, 0, 0, "1111010001", false, false, true},
        Applicability{"HighpassBesselMfb", 1, 1, 1, "1111010001", true, false, true},
        Applicability{"LowpassChebyshevILumped", 0, 2, 2, "1111100011", false, false, false},
        Applicability{"BandpassEllipticSallenKey", 2, 4, 0, "1011111101", false, true, true},
        Applicability{"BandstopChebyshevIIMfb", 3, 3, 1, "1011011101", false, true, true},
        Applicability{"BandpassLegendreLumped", 2, 5, 2, "1011001111", false, false, false},
        Applicability{"BandstopBesselLumped", 3, 1, 2, "1011001111", true, false, false},
        Applicability{"HighpassEllipticLumped", 1, 4, 2, "1111100011", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A disabled field keeps its text and the request still carries it.
TEST_F(FormLayout, DisabledFieldsKeepTheirTextInTheRequest) {
  window->entrys[1]->SetValue("3.3k");
  window->entrys[5]->SetValue("4k7");
  choose(0, 3);
  choose(2, 2);
  ASSERT_FALSE(window->entrys[1]->IsEnabled());
  ASSERT_FALSE(window->entrys[5]->IsEnabled());
  const DesignRequest r = window->gatherRequest();
  EXPECT_EQ(r.fc, "3.3k");
  EXPECT_EQ(r.CV, "4k7");
}

// While a design runs the whole form is disabled; after it the rules apply
// again (a field that does not apply is not enabled with the rest).
TEST_F(FormLayout, ADesignLeavesTheInapplicableFieldsDisabled) {
  choose(0, 2);
  window->entrys[0]->SetValue("0");  // refused at once
  window->plaintxt->SetValue(true);
  press(window->genButt);
  EXPECT_FALSE(window->entrys[1]->IsEnabled());
  EXPECT_FALSE(window->radios[3]->IsEnabled());
  EXPECT_TRUE(window->entrys[6]->IsEnabled());
  EXPECT_TRUE(window->genButt->IsEnabled());
}

bool contains(const wxRect& outer, const wxRect& inner) {
  return inner.width <= 0 || inner.height <= 0 || outer.Contains(inner);
}

// Every shown window inside its parent's client area, and no control lower
// than it wants to be.
void expectNothingCut(const wxWindow* w, const std::string& path) {
  const wxRect client(wxPoint(0, 0), w->GetClientSize());
  int i = 0;
  for (const wxWindow* child : w->GetChildren()) {
    const std::string name = childName(path, i++, child);
    if (!child->IsShown() || child->IsTopLevel()) continue;
    const wxRect r = child->GetRect();
    // The frame's status bar lies outside its client area, inside the frame.
    const wxRect room = wxDynamicCast(child, wxStatusBar) ? wxRect(w->GetSize()) : client;
    EXPECT_TRUE(contains(room, r)) << name << " at " << r.x << "," << r.y << " " << r.width
                                     << "x" << r.height << " in " << room.width << "x"
                                     << room.height;
    const bool fixedHeight = wxDynamicCast(child, wxTextCtrl) || wxDynamicCast(child, wxChoice) ||
                             wxDynamicCast(child, wxButton) || wxDynamicCast(child, wxCheckBox) ||
                             wxDynamicCast(child, wxRadioBox);
    if (fixedHeight) EXPECT_GE(r.height, child->GetBestSize().y) << name;
    expectNothingCut(child, name);
  }
}

TEST_F(FormLayout, TheWindowFitsALaptopScreenWithNothingCut) {
  const wxSize size = window->GetSize();
  EXPECT_LE(size.x, 1366);
  // Room for a title bar above it on a 768 pixel screen.
  EXPECT_LE(size.y, 768 - 40);
  window->Layout();
  expectNothingCut(window, "frame");
  // The buttons and fields keep their height; the room goes to the plot and
  // the table.
  EXPECT_GE(window->view->canvas->GetSize().y, 220);
  EXPECT_GE(window->view->canvas->GetSize().x, 700);
}

}  // namespace
}  // namespace korvelin::testing
