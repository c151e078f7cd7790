#pragma once
// Runs the Monte-Carlo spread of a shown design off the interface thread, so
// that the window stays live through a thousand runs; a new request cancels
// the one running, and only the latest request's answer is handed back, on
// the thread of the owner's event loop.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "tolerance/tolerance.h"

namespace korvelin {

class SpreadRunner {
 public:
  using Done = std::function<void(const tolerance::Result&)>;

  explicit SpreadRunner(wxEvtHandler* owner) : owner_(owner) {}
  SpreadRunner(const SpreadRunner&) = delete;
  SpreadRunner& operator=(const SpreadRunner&) = delete;
  ~SpreadRunner() { cancel(); }

  // Starts the runs of `design` (with values) at `hz`, cancelling any run
  // still going; `done` gets the result unless another start or cancel came
  // first (or the design's rows fit no stages).
  void start(DesignRequest request, response::Design design, tolerance::Settings settings,
             std::vector<double> hz, Done done);
  // Stops the running runs; their result is never handed back.
  void cancel();
  // Whether the latest start is still computing.
  bool busy() const { return running_ && !running_->finished; }
  // Waits for the latest runs and hands their result back now (for tests).
  void finish();

 private:
  struct Job {
    std::atomic<bool> cancelled{false}, finished{false};
    std::optional<tolerance::Result> result;
    Done done;
  };
  void deliver(const std::shared_ptr<Job>& job);

  wxEvtHandler* owner_;
  std::shared_ptr<Job> running_;
  std::thread worker_;
};

}  // namespace korvelin
