#include "korvelin/log.h"

#include <cstdio>
#include <mutex>

namespace korvelin::log {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;  // nullptr: standard error
  std::function<void(const std::string&)> observer;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

void configure(const std::string& invocationPath) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  const std::string name = invocationPath + ".log";
  s.file = std::fopen(name.c_str(), "a");
  if (!s.file) {
    // A read-only folder must not stop the program: log to standard error.
    std::fprintf(stderr, "Could not open the log file %s; logging to standard error instead.\n",
                 name.c_str());
  }
}

void critical(std::string_view context, std::string_view failure) {
  std::string line = "CRITICAL:root:";
  line += context;
  if (!failure.empty()) {
    line += ": ";
    line += failure;
  }
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::FILE* out = s.file ? s.file : stderr;
  std::fprintf(out, "%s\n", line.c_str());
  std::fflush(out);
  if (s.observer) s.observer(line);
}

void setObserver(std::function<void(const std::string&)> observer) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.observer = std::move(observer);
}

}  // namespace korvelin::log
