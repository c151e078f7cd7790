#include "wxFrontend/design_runner.h"

#include <wx/app.h>

#include "Backend/Backend.h"
#include "response/response.h"
#include "tolerance/tolerance.h"

namespace korvelin {

bool DesignRunner::start(DesignRequest request, wxEvtHandler* owner, Done done,
                         std::optional<tolerance::Settings> spread) {
  if (busy_) return false;
  join();
  busy_ = true;
  worker_ = std::thread([this, request = std::move(request), owner, done = std::move(done), spread] {
    // The values to show come from the same run: a long design must not be
    // computed again on the interface thread. The deviation of standard
    // values, the sensitivities and the spread asked for go into the report.
    const ReportNote note = [&spread](const DesignRequest& r, const TextTable& table) {
      const std::string lines = tolerance::sensitivityNote(r, table);
      return spread ? lines + tolerance::figuresNote(r, table, *spread) : lines;
    };
    const DesignOutcome outcome = designWith(request, true, response::deviation, note);
    const StatusPair answer = outcome.answer;
    // CallAfter queues the call for the owner's thread; it is safe from here.
    owner->CallAfter([this, answer, outcome, done] {
      busy_ = false;
      done(answer, outcome);
    });
  });
  return true;
}

void DesignRunner::finish() {
  if (!worker_.joinable()) return;
  join();
  // The answer was queued for the owner; the application hands it over
  // (a handler's own ProcessPendingEvents insists on a pending event).
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

}  // namespace korvelin
