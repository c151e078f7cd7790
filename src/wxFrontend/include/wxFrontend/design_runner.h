#pragma once
// Runs one design off the interface thread, so that the window stays live
// while a long design (a lumped Bessel filter of high order, say) is
// computed and written; the answer comes back on the interface thread.
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <wx/event.h>

#include "Backend/Backend.h"
#include "tolerance/tolerance.h"

namespace korvelin {

class DesignRunner {
 public:
  // The engine's answer, and the design's values when its files were written.
  using Done = std::function<void(const StatusPair&, const DesignOutcome&)>;

  DesignRunner() = default;
  DesignRunner(const DesignRunner&) = delete;
  DesignRunner& operator=(const DesignRunner&) = delete;
  ~DesignRunner() { join(); }

  bool busy() const { return busy_; }

  // Designs `request` on a worker thread; `done` runs later on the thread of
  // `owner`'s event loop. Refused (false) while a design is running.
  // With `spread`, the report also states the tolerance figures of those
  // settings.
  bool start(DesignRequest request, wxEvtHandler* owner, Done done,
             std::optional<tolerance::Settings> spread = std::nullopt);

  // Waits for the running design, if any, and hands its answer to `done`
  // (for tests).
  void finish();

 private:
  void join() {
    if (worker_.joinable()) worker_.join();
  }
  std::thread worker_;
  std::atomic<bool> busy_{false};
};

}  // namespace korvelin
