// The desktop program: the main window over the design engine.
#include <wx/config.h>
#include <wx/wx.h>

#include <cstdlib>
#include <iostream>

#include "korvelin/log.h"
#include "wxFrontend/MainWindow.h"

namespace {

class KorvelinApp : public wxApp {
 public:
  bool OnInit() override {
    wxInitAllImageHandlers();
    SetAppName("korvelin");
    // The window is not deleted here; wxWidgets owns top-level windows and destroys them when they
    // close.
    auto* window = new korvelin::MainWindow();
    // The recent design files are kept in the user's settings.
    window->useConfig(wxConfigBase::Get());
    return true;
  }
};

// True when DISPLAY or WAYLAND_DISPLAY holds a non-empty value; an empty variable counts as unset.
bool haveDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  korvelin::log::configure(argv[0]);
  // Checked before the toolkit starts, so a session without either variable gets guidance on
  // standard error and exit code 1.
  if (!haveDisplay()) {
    std::cerr << "Korvelin is a desktop program and needs a desktop session (no DISPLAY is set).\n"
                 "Start it from a desktop session, or run it on a virtual screen:\n"
                 "  xvfb-run -a " << argv[0] << "\n"
                 "For designs without a window, use korvelin-cli (see korvelin-cli --help).\n";
    return 1;
  }
  // wxEntry calls OnInit on the registered instance and then runs the event loop.
  wxApp::SetInstance(new KorvelinApp);
  return wxEntry(argc, argv);
}
