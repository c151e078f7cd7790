// Under the plot: the stage table scrolls, shows every column whole and
// copies out as tab-separated text (Ctrl+C and its context menu); the
// "Written:" line shows every path whole, wrapped, and "Copy paths" copies
// them.
#include <wx/clipbrd.h>
#include <wx/tokenzr.h>

#include <filesystem>

#include "scratch_folder.h"
#include "window_fixture.h"

namespace korvelin::testing {
namespace {

constexpr const char* kTitles = "#\tStage\tf0\tQ\tZero\tLargest S\tGain\tParts\n";

std::string clipboardText() {
  wxClipboardLocker open;
  if (!open) return "(clipboard not opened)";
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return "(no text)";
  return data.GetText().utf8_string();
}

void putOnClipboard(const char* text) {
  wxClipboardLocker open;
  wxTheClipboard->SetData(new wxTextDataObject(text));
}

class StageTable : public WindowTest {
 protected:
  // Designs the form as it stands into the scratch folder as a text file.
  void design(const char* order) {
    window->pathname = wxString::FromUTF8(folder.str());
    window->plaintxt->SetValue(true);
    window->entrys[0]->SetValue(order);
    press(window->genButt);
    ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  }
  wxListCtrl* table() const { return window->view->stages; }
  // Row `r` as the table shows it, cell by cell, tab-separated.
  std::string shownRow(long r) const {
    wxString line;
    for (int c = 0; c < table()->GetColumnCount(); ++c)
      line << (c ? "\t" : "") << table()->GetItemText(r, c);
    return line.utf8_string() + "\n";
  }
  // A key pressed in the table: its rows' window has the focus and hands
  // the keys it does not use to the table.
  void pressKey(int key, int modifiers) {
    wxWindow* rows = nullptr;
    for (wxWindow* child : table()->GetChildren())
      if (child->AcceptsFocus()) rows = child;
    ASSERT_NE(rows, nullptr);
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = key;
    press.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    press.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    press.SetEventObject(rows);
    rows->ProcessWindowEvent(press);
  }
  // Chooses an entry of the table's context menu as a click on it does.
  void chooseFromMenu(long row, const char* label) {
    const auto menu = window->view->stagesMenu(row);
    const int id = menu->FindItem(label);
    ASSERT_NE(id, wxNOT_FOUND) << label;
    ASSERT_TRUE(menu->IsEnabled(id)) << label;
    wxCommandEvent chosen(wxEVT_MENU, id);
    chosen.SetEventObject(menu.get());
    table()->ProcessWindowEvent(chosen);
  }
  schematics_test::ScratchFolder folder;
};

TEST_F(StageTable, CtrlCCopiesTheTitlesAndEveryRow) {
  design("7");  // an RC stage and three Sallen-Key sections
  ASSERT_EQ(table()->GetItemCount(), 4);
  putOnClipboard("before");
  pressKey('C', wxMOD_CONTROL);
  std::string expected = kTitles;
  for (long r = 0; r < 4; ++r) expected += shownRow(r);
  EXPECT_EQ(clipboardText(), expected);
  // Every column of every row, the parts included.
  EXPECT_NE(expected.find("\n3\tSallen-Key lowpass\t"), std::string::npos) << expected;
  EXPECT_NE(expected.find("C8 = "), std::string::npos) << expected;
}

TEST_F(StageTable, OtherKeysCopyNothing) {
  design("3");
  putOnClipboard("before");
  pressKey('C', 0);
  pressKey('C', wxMOD_CONTROL | wxMOD_SHIFT);
  pressKey('X', wxMOD_CONTROL);
  EXPECT_EQ(clipboardText(), "before");
}

TEST_F(StageTable, ContextMenuCopiesTheTableOrTheRowClicked) {
  design("5");
  ASSERT_EQ(table()->GetItemCount(), 3);
  chooseFromMenu(1, "Copy row");
  EXPECT_EQ(clipboardText(), kTitles + shownRow(1));
  chooseFromMenu(1, "Copy table");
  EXPECT_EQ(clipboardText(), kTitles + shownRow(0) + shownRow(1) + shownRow(2));
}

// A ladder's rows are its elements, each copied with its stage number.
TEST_F(StageTable, ALadderCopiesOneLineAnElement) {
  choose(2, 2);
  design("3");
  chooseFromMenu(2, "Copy row");
  const std::string copied = clipboardText();
  EXPECT_EQ(copied.rfind(kTitles, 0), 0u) << copied;
  EXPECT_EQ(copied.substr(std::string(kTitles).size(), 17), "1\tladder element\t") << copied;
  EXPECT_NE(copied.find("\tL1 = "), std::string::npos) << copied;
}

// Nothing to copy before a design: the menu's entries are disabled, and
// neither they nor Ctrl+C touch the clipboard.
TEST_F(StageTable, AnEmptyTableCopiesNothing) {
  // A refused order shows no design, so no stages.
  window->entrys[0]->SetValue("abc");
  ASSERT_EQ(table()->GetItemCount(), 0);
  const auto menu = window->view->stagesMenu(-1);
  EXPECT_FALSE(menu->IsEnabled(menu->FindItem("Copy table")));
  EXPECT_FALSE(menu->IsEnabled(menu->FindItem("Copy row")));
  putOnClipboard("before");
  pressKey('C', wxMOD_CONTROL);
  EXPECT_FALSE(window->view->copyStages(-1));
  EXPECT_FALSE(window->view->copyStages(0));
  EXPECT_EQ(clipboardText(), "before");
}

// No row under the pointer: only the whole table can be copied.
TEST_F(StageTable, CopyRowNeedsARow) {
  design("3");
  const auto menu = window->view->stagesMenu(-1);
  EXPECT_TRUE(menu->IsEnabled(menu->FindItem("Copy table")));
  EXPECT_FALSE(menu->IsEnabled(menu->FindItem("Copy row")));
  EXPECT_FALSE(window->view->stagesMenu(table()->GetItemCount())->IsEnabled(
      menu->FindItem("Copy row")));
}

// Many stages in the window's first size: more than six rows in view, the
// rest a scroll away, and the parts column as wide as its longest text.
TEST_F(StageTable, ManyStagesScrollAndShowTheirWholeParts) {
  choose(0, 2);
  choose(2, 1);
  design("12");  // twelve band-pass sections
  ASSERT_GE(table()->GetItemCount(), 10);
  window->Layout();
  wxYield();
  wxTheApp->ProcessIdle();  // the table lays its rows out when idle
  EXPECT_GT(table()->GetCountPerPage(), 6);
  EXPECT_LT(table()->GetCountPerPage(), table()->GetItemCount());
  for (int c = 0; c < table()->GetColumnCount(); ++c) {
    int widest = 0;
    for (long r = 0; r < table()->GetItemCount(); ++r)
      widest = std::max(widest, table()->GetTextExtent(table()->GetItemText(r, c)).x);
    EXPECT_GT(table()->GetColumnWidth(c), widest) << "column " << c;
  }
  // Wider than the table: the rows scroll sideways.
  int total = 0;
  for (int c = 0; c < table()->GetColumnCount(); ++c) total += table()->GetColumnWidth(c);
  if (total > table()->GetClientSize().x) {
    bool scrolls = false;
    for (const wxWindow* child : table()->GetChildren())
      scrolls = scrolls || child->GetVirtualSize().x > child->GetClientSize().x;
    EXPECT_TRUE(scrolls);
  }
}

// The lines the files line shows (wrapped), not the whole label it keeps.
wxArrayString shownLines(const wxStaticText* line) {
  return wxSplit(line->wxControl::GetLabel(), '\n', '\0');
}

TEST_F(StageTable, WrittenLineShowsEveryPathWholeOverLines) {
  // Deep enough that the paths together are wider than the window.
  std::filesystem::path deep = folder.path();
  for (const char* part : {"a-folder-with-a-rather-long-name", "designs-of-the-filter-group",
                           "second-order-sections-and-ladders"})
    deep /= part;
  std::filesystem::create_directories(deep);
  window->pathname = wxString::FromUTF8(deep.string());
  for (auto* box : {window->kiacd, window->kicadSch, window->ltspice, window->plaintxt,
                    window->netlist, window->bom})
    box->SetValue(true);
  press(window->genButt);
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  wxYield();  // the line lays out its new height
  auto* line = window->view->filesLine;
  const wxArrayString lines = shownLines(line);
  EXPECT_GT(lines.size(), 1u);
  wxString joined;
  for (const auto& shown : lines) {
    EXPECT_LE(line->GetTextExtent(shown).x, line->GetClientSize().x) << shown;
    EXPECT_EQ(shown.Find(wxString::FromUTF8("\u2026")), wxNOT_FOUND) << shown;
    EXPECT_EQ(shown.Find("..."), wxNOT_FOUND) << shown;
    joined += shown;
  }
  joined.Replace(" ", "");
  // The control is tall enough for all its lines.
  EXPECT_GE(line->GetSize().y, static_cast<int>(lines.size()) * line->GetCharHeight());
  const std::string name = (deep / "MyFilter").string();
  for (const char* suffix : {".sch", ".kicad_sch", ".asc", ".txt", ".cir", "-bom.csv"}) {
    EXPECT_NE(joined.utf8_string().find(name + suffix), std::string::npos) << suffix << "\n"
                                                                           << joined;
    EXPECT_NE(line->GetLabel().utf8_string().find(name + suffix), std::string::npos) << suffix;
  }
  // "Copy paths": every path whole, one a line.
  ASSERT_TRUE(window->view->copyPaths->IsEnabled());
  putOnClipboard("before");
  wxCommandEvent click(wxEVT_BUTTON, window->view->copyPaths->GetId());
  click.SetEventObject(window->view->copyPaths);
  window->view->copyPaths->ProcessWindowEvent(click);
  const std::string copied = clipboardText();
  const wxArrayString paths = wxSplit(wxString::FromUTF8(copied), '\n', '\0');
  ASSERT_EQ(paths.size(), 6u) << copied;
  for (const auto& path : paths) {
    EXPECT_TRUE(path.StartsWith(wxString::FromUTF8(name))) << path;
    EXPECT_TRUE(std::filesystem::exists(path.utf8_string())) << path;
  }
}

TEST_F(StageTable, NothingToCopyBeforeFilesAreWritten) {
  EXPECT_FALSE(window->view->copyPaths->IsEnabled());
  window->entrys[0]->SetValue("0");
  window->plaintxt->SetValue(true);
  press(window->genButt);  // refused: nothing written
  EXPECT_FALSE(window->view->copyPaths->IsEnabled());
}

}  // namespace
}  // namespace korvelin::testing
