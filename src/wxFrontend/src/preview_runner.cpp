#include "wxFrontend/preview_runner.h"

#include <wx/app.h>

namespace korvelin {

PreviewRunner::PreviewRunner(wxEvtHandler* owner, Done done)
    : owner_(owner), done_(std::move(done)), worker_([this] { work(); }) {}

PreviewRunner::~PreviewRunner() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

bool PreviewRunner::ask(DesignRequest request, std::chrono::milliseconds budget) {
  std::unique_lock lock(mutex_);
  pending_ = std::move(request);
  const unsigned long asked = ++asked_;
  changed_.notify_all();
  waiting_ = true;
  changed_.wait_for(lock, budget, [&] { return readyFor_ == asked; });
  waiting_ = false;
  if (readyFor_ != asked) return false;  // the worker hands it over when done
  lock.unlock();
  deliver(asked);
  return true;
}

void PreviewRunner::forget() {
  const std::lock_guard lock(mutex_);
  pending_.reset();
  shown_ = ++asked_;  // nothing asked so far is the latest any more
}

bool PreviewRunner::busy() const {
  const std::lock_guard lock(mutex_);
  return shown_ != asked_;
}

void PreviewRunner::finish() {
  std::unique_lock lock(mutex_);
  const unsigned long asked = asked_;
  changed_.wait(lock, [&] { return readyFor_ == asked || shown_ == asked || asked_ != asked; });
  lock.unlock();
  deliver(asked);
  // A hand-over queued for the owner is then stale; the application drops it.
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

void PreviewRunner::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || pending_; });
    if (stop_) return;
    const DesignRequest request = std::move(*pending_);
    pending_.reset();
    const unsigned long asked = asked_;
    lock.unlock();
    DesignOutcome outcome = designValues(request);
    lock.lock();
    if (asked != asked_) continue;  // overtaken: the newer request is pending
    ready_.emplace(request, std::move(outcome));
    readyFor_ = asked;
    changed_.notify_all();
    // The interface thread takes it itself while it waits; else it is
    // handed over through the owner's event loop.
    if (!waiting_) owner_->CallAfter([this, asked] { deliver(asked); });
  }
}

void PreviewRunner::deliver(unsigned long asked) {
  std::unique_lock lock(mutex_);
  if (asked != asked_ || readyFor_ != asked || shown_ == asked || !ready_) return;
  auto answer = std::move(*ready_);
  ready_.reset();
  shown_ = asked;
  lock.unlock();
  done_(answer.first, answer.second);
}

}  // namespace korvelin
