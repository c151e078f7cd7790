#include "dialog_fit.h"

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

// The native boxes of the GTK port are sized by the toolkit, not by wx:
// wxFileDialog and wxDirDialog ignore SetSize and the message box exists only
// while it is shown. Their window is moved and resized through GTK itself.
#ifdef __WXGTK__
typedef struct _GtkWindow GtkWindow;
extern "C" {
void gtk_window_get_size(GtkWindow* window, int* width, int* height);
void gtk_window_get_position(GtkWindow* window, int* x, int* y);
void gtk_window_resize(GtkWindow* window, int width, int height);
void gtk_window_move(GtkWindow* window, int x, int y);
}
#endif

namespace korvelin::window {

wxRect fittedDialogRect(const wxRect& shown, const wxRect& screen, const wxRect& over) {
  const int width = std::min({shown.width, kLargestDialogWidth, screen.width});
  const int height =
      std::min({shown.height, kLargestDialogHeight, std::max(1, screen.height - kTitleBarRoom)});
  const wxRect top(shown.x, shown.y - kTitleBarRoom, shown.width, shown.height + kTitleBarRoom);
  if (width == shown.width && height == shown.height && screen.Contains(top)) return shown;
  wxRect fitted(0, 0, width, height);
  fitted = fitted.CentreIn(over);
  // Inside the screen, the title bar above it included.
  fitted.x = std::clamp(fitted.x, screen.x, screen.GetRight() + 1 - width);
  fitted.y = std::clamp(fitted.y, screen.y + kTitleBarRoom, screen.GetBottom() + 1 - height);
  return fitted;
}

namespace {

void fitShown(wxDialog& dialog, wxWindow* parent) {
#ifdef __WXGTK__
  auto* native = reinterpret_cast<GtkWindow*>(dialog.GetHandle());
  if (!native) return;
  wxRect shown;
  gtk_window_get_size(native, &shown.width, &shown.height);
  gtk_window_get_position(native, &shown.x, &shown.y);
  const int display = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  const wxRect over = parent ? parent->GetScreenRect() : screen;
  const wxRect fitted = fittedDialogRect(shown, screen, over);
  if (fitted == shown) return;
  gtk_window_resize(native, fitted.width, fitted.height);
  gtk_window_move(native, fitted.x, fitted.y);
#else
  wxUnusedVar(dialog);
  wxUnusedVar(parent);
#endif
}

}  // namespace

int showFitted(wxDialog& dialog, wxWindow* parent) {
  // Runs from the modal loop, once the toolkit has given the box its size.
  dialog.CallAfter([&dialog, parent] { fitShown(dialog, parent); });
  return dialog.ShowModal();
}

void showMessageFitted(wxWindow* parent, const wxString& message, const wxString& caption,
                       long style) {
  // About as many lines as a box below the largest fits with its button.
  constexpr size_t kMostLines = 24;
  if (wxSplit(message, '\n', '\0').size() <= kMostLines) {
    wxMessageDialog box(parent, message, caption, style);
    showFitted(box, parent);
    return;
  }
  wxDialog box(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* text = new wxTextCtrl(&box, wxID_ANY, message, wxDefaultPosition,
                              wxSize(kLargestDialogWidth * 2 / 3, kLargestDialogHeight * 2 / 3),
                              wxTE_MULTILINE | wxTE_READONLY);
  column->Add(text, 1, wxEXPAND | wxALL, 8);
  column->Add(box.CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
  box.SetSizerAndFit(column);
  box.CentreOnParent();
  showFitted(box, parent);
}

}  // namespace korvelin::window
