#include "wxFrontend/spread_runner.h"

#include <wx/app.h>

namespace korvelin {

void SpreadRunner::start(DesignRequest request, response::Design design, tolerance::Settings settings,
                         std::vector<double> hz, Done done) {
  cancel();
  auto job = std::make_shared<Job>();
  job->done = std::move(done);
  running_ = job;
  worker_ = std::thread([this, job, request = std::move(request), design = std::move(design),
                         settings, hz = std::move(hz)] {
    job->result = tolerance::monteCarlo(request, design, settings, hz, &job->cancelled);
    job->finished = true;
    // Handed over through the event loop; a job cancelled meanwhile is dropped there.
    owner_->CallAfter([this, job] { deliver(job); });
  });
}

void SpreadRunner::cancel() {
  if (running_) running_->cancelled = true;
  // Every run checks the flag, so the worker stops within one run.
  if (worker_.joinable()) worker_.join();
  running_.reset();
}

void SpreadRunner::finish() {
  if (worker_.joinable()) worker_.join();
  if (running_) deliver(running_);
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

void SpreadRunner::deliver(const std::shared_ptr<Job>& job) {
  if (job != running_ || job->cancelled || !job->finished || !job->done) return;
  auto done = std::move(job->done);
  job->done = nullptr;
  if (job->result) done(*job->result);
}

}  // namespace korvelin
