#pragma once
// Collects the CRITICAL records written while it lives.
#include <mutex>
#include <string>
#include <vector>

#include "korvelin/log.h"

namespace korvelin::testing {

class LogCapture {
 public:
  LogCapture() {
    log::setObserver([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() { log::setObserver({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  size_t count() const { return lines().size(); }
  size_t countContaining(const std::string& phrase) const {
    size_t n = 0;
    for (const auto& line : lines())
      if (line.find(phrase) != std::string::npos) ++n;
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace korvelin::testing
