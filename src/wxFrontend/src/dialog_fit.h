#pragma once
// Modal boxes that fit a laptop screen. The toolkit's own file choosers open
// at a size of their own (taller than a 1366 x 768 screen), so every box of
// the window is checked once it is shown and shrunk and centred when it
// would not fit.
#include <wx/dialog.h>
#include <wx/gdicmn.h>

namespace korvelin::window {

// The largest box: inside a 1366 x 768 screen with a panel and title bar.
inline constexpr int kLargestDialogWidth = 960, kLargestDialogHeight = 640;
// Room left on the screen for the title bar a window manager adds.
inline constexpr int kTitleBarRoom = 40;

// Where a box of `size` placed at `at` goes: as it is when it fits the
// largest box and lies inside `screen`; else no larger than the largest box
// and `screen` less the title bar, centred on `over`, kept inside `screen`.
wxRect fittedDialogRect(const wxRect& shown, const wxRect& screen, const wxRect& over);

// Shows `dialog` modally and fits it once it is on screen; its answer.
int showFitted(wxDialog& dialog, wxWindow* parent);

// A message box of `caption` and `style` (wxMessageDialog's). A message of
// many lines, which would make the toolkit's box taller than the screen, is
// shown in a box of its own that scrolls it, with one OK button.
void showMessageFitted(wxWindow* parent, const wxString& message, const wxString& caption,
                       long style);

}  // namespace korvelin::window
