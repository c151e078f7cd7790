// Under the plot: the files written, each path readable in full, and the
// stage table, which scrolls, fits its columns to their texts and copies
// out as tab-separated text.
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <climits>

#include "wxFrontend/ResponseView.h"

namespace korvelin {
namespace {

// Breaks `text` into lines no wider than `width`: at spaces, and a word
// wider than a line (a long path) after its '/' or, lacking one, anywhere.
// Nothing is dropped but the spaces a line break replaces.
wxArrayString wrapLines(const wxString& text, int width, const wxWindow& measure) {
  const auto fits = [&](const wxString& s) { return measure.GetTextExtent(s).x <= width; };
  wxArrayString lines;
  wxString line;
  const auto push = [&] {
    if (!line.empty()) lines.Add(line);
    line.clear();
  };
  for (const wxString& word : wxSplit(text, ' ', '\0')) {
    if (word.empty()) continue;
    const wxString joined = line.empty() ? word : line + " " + word;
    if (fits(joined)) {
      line = joined;
      continue;
    }
    push();
    // The word alone on as many lines as it needs.
    wxString rest = word;
    while (!fits(rest)) {
      size_t cut = rest.length() - 1;
      while (cut > 1 && !fits(rest.Left(cut))) --cut;
      const size_t slash = rest.Left(cut).find_last_of('/');
      if (slash != wxString::npos && slash > 0) cut = slash + 1;
      lines.Add(rest.Left(cut));
      rest = rest.Mid(cut);
    }
    line = rest;
  }
  push();
  return lines;
}

// A static text that wraps its label to its width instead of cutting it:
// GetLabel answers the label as set, the control shows it wrapped.
class WrappedLine : public wxStaticText {
 public:
  WrappedLine(wxWindow* parent, const wxString& label)
      : wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                     wxST_NO_AUTORESIZE) {
    // Any width will do: the text wraps, so it never widens the window.
    SetMinSize(wxSize(80, -1));
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      rewrap();
      e.Skip();
    });
    SetLabel(label);
  }
  void SetLabel(const wxString& label) override {
    full_ = label;
    rewrap();
  }
  wxString GetLabel() const override { return full_; }

 private:
  void rewrap() {
    // Before its first size it is one line, so that it asks for one line.
    const int width = GetClientSize().x > 1 ? GetClientSize().x : INT_MAX;
    const wxString shown = wxJoin(wrapLines(full_, width, *this), '\n', '\0');
    if (shown == wxStaticText::GetLabel()) return;
    wxStaticText::SetLabel(shown);
    SetMinSize(wxSize(80, GetBestSize().y));
    // Taller or shorter: the column lays out again, after this event.
    CallAfter([this] { GetParent()->Layout(); });
  }
  wxString full_;
};

bool toClipboard(const wxString& text) {
  wxClipboardLocker open;
  if (!open) return false;
  return wxTheClipboard->SetData(new wxTextDataObject(text));
}

enum MenuId { kCopyTable = wxID_HIGHEST + 1, kCopyRow };

}  // namespace

wxSizer* ResponseView::buildFilesRow() {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  filesLine = new WrappedLine(this, "No files written yet.");
  row->Add(filesLine, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  copyPaths = new wxButton(this, wxID_ANY, "Copy paths");
  copyPaths->SetToolTip("Copies the full paths of the files written, one a line.");
  copyPaths->Disable();
  copyPaths->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    toClipboard(wxJoin(writtenFiles_, '\n', '\0'));
  });
  row->Add(copyPaths, 0, wxALIGN_TOP | wxALL, 2);
  return row;
}

void ResponseView::rememberFiles(const std::vector<std::string>& files) {
  writtenFiles_.clear();
  for (const auto& file : files) writtenFiles_.Add(wxString::FromUTF8(file));
  copyPaths->Enable(!files.empty());
}

wxListCtrl* ResponseView::buildStages() {
  auto* table = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxHSCROLL | wxVSCROLL);
  for (const char* title : {"#", "Stage", "f0", "Q", "Zero", "Largest S", "Gain", "Parts"})
    table->AppendColumn(title, wxLIST_FORMAT_LEFT);
  stages = table;
  fitStageColumns();
  // The header, seven rows and the sideways scroll bar, whatever the
  // window's size: the plot takes the rest. The columns' widths must not set
  // the window's minimum: the table scrolls sideways.
  const int row = table->GetCharHeight() + 8;
  table->SetMinSize(wxSize(300, 8 * row + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y)));
  table->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    if (e.GetModifiers() == wxMOD_CONTROL && e.GetKeyCode() == 'C') {
      copyStages(-1);
    } else {
      e.Skip();
    }
  });
  table->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
    stages->SetItemState(e.GetIndex(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    e.Skip();
  });
  table->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
    const auto menu = stagesMenu(stages->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    stages->PopupMenu(menu.get());
  });
  table->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
    copyStages(e.GetId() == kCopyRow ? menuRow_ : -1);
  }, kCopyTable, kCopyRow);
  return table;
}

// Every column as wide as its widest text, its title included.
void ResponseView::fitStageColumns() {
  for (int c = 0; c < stages->GetColumnCount(); ++c) {
    stages->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    const int header = stages->GetColumnWidth(c);
    stages->SetColumnWidth(c, wxLIST_AUTOSIZE);
    if (stages->GetItemCount() == 0 || stages->GetColumnWidth(c) < header)
      stages->SetColumnWidth(c, header);
  }
}

std::unique_ptr<wxMenu> ResponseView::stagesMenu(long row) {
  menuRow_ = row;
  auto menu = std::make_unique<wxMenu>();
  menu->Append(kCopyTable, "Copy table")->Enable(stages->GetItemCount() > 0);
  menu->Append(kCopyRow, "Copy row")->Enable(row >= 0 && row < stages->GetItemCount());
  return menu;
}

// The title line, then `row`'s line or, for -1, every row's; columns apart
// by tabs, lines ended by a newline.
wxString ResponseView::stagesText(long row) const {
  const auto line = [this](const auto& cell) {
    wxString text;
    for (int c = 0; c < stages->GetColumnCount(); ++c) text << (c ? "\t" : "") << cell(c);
    return text + "\n";
  };
  wxString text = line([this](int c) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    stages->GetColumn(c, column);
    return column.GetText();
  });
  for (long r = 0; r < stages->GetItemCount(); ++r)
    if (row < 0 || r == row) text += line([&](int c) { return stages->GetItemText(r, c); });
  return text;
}

bool ResponseView::copyStages(long row) {
  if (stages->GetItemCount() == 0 || row >= stages->GetItemCount()) return false;
  return toClipboard(stagesText(row));
}

}  // namespace korvelin
