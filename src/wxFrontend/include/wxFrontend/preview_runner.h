#pragma once
// Computes the design of the fields as they stand (the window's preview) off
// the interface thread. A request waits a short budget for its answer, so
// that an ordinary design is shown at once, as typed; a heavy one (a
// high-order band design pre-distorted for an op-amp and snapped to a
// series takes a second or more) is shown when it is done, and typing stays
// live meanwhile. Only the latest request is computed and shown: requests
// overtaken while the worker was busy are dropped.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <wx/event.h>

#include "Backend/Backend.h"

namespace korvelin {

class PreviewRunner {
 public:
  using Done = std::function<void(const DesignRequest&, const DesignOutcome&)>;

  // `done` runs on the thread of `owner`'s event loop, for the latest
  // request only.
  PreviewRunner(wxEvtHandler* owner, Done done);
  PreviewRunner(const PreviewRunner&) = delete;
  PreviewRunner& operator=(const PreviewRunner&) = delete;
  ~PreviewRunner();

  // Asks for `request`'s design; true when it was shown within `budget`
  // (done has run), false when it will be shown later.
  bool ask(DesignRequest request, std::chrono::milliseconds budget);
  // Drops every request asked so far: none of them is shown any more.
  void forget();
  // Whether the latest request is still to be shown.
  bool busy() const;
  // Waits for the latest request and shows it (for tests).
  void finish();

 private:
  void work();
  // Shows the answer to request `asked`, if it is still the latest and ready.
  void deliver(unsigned long asked);

  wxEvtHandler* owner_;
  Done done_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<DesignRequest> pending_;  // the latest request, not yet taken by the worker
  unsigned long asked_ = 0;               // requests asked, the latest's number
  unsigned long shown_ = 0;               // the number of the request last shown
  bool waiting_ = false;                  // the interface thread waits for the latest answer
  std::optional<std::pair<DesignRequest, DesignOutcome>> ready_;  // the latest's answer
  unsigned long readyFor_ = 0;
  bool stop_ = false;
  std::thread worker_;  // last: started once the rest is set
};

}  // namespace korvelin
