#include "korvelin/log.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "korvelin/resource_path.h"

namespace korvelin::log {
namespace {

namespace fs = std::filesystem;

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;  // nullptr: standard error
  std::function<void(const std::string&)> observer;
  bool lostReported = false;  // a record that could not be written was reported
};

// Every record is one line of printable ASCII: control bytes (a newline in a
// file name, say) and bytes beyond ASCII are written as \xNN.
void appendEscaped(std::string& line, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      line += ch;
    } else {
      line += "\\x";
      line += kHex[c >> 4];
      line += kHex[c & 15];
    }
  }
}

LogState& state() {
  static LogState s;
  return s;
}

// The user's state folder: $XDG_STATE_HOME (only an absolute one counts),
// else ~/.local/state. Empty when there is no home folder either.
fs::path stateHome() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) return {};
  return fs::path(home) / ".local" / "state";
}

// "<program>.log", the program's own file name read from the executable
// itself, never from the invocation text (which the caller chooses freely).
// A program that runs from its own folder (the build folder or an unpacked
// copy, its data files beside it) logs there if it may write there; an
// installed one (data under share/, bin/ owned by the system) logs in the
// user's state folder. Empty when there is none.
std::string logFileName(const std::string& fallbackName) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const std::string name = (ec || exe.filename().empty() ? fs::path(fallbackName).filename()
                                                         : exe.filename()).string() + ".log";
  const fs::path exeDir = executable_dir();
  if (fs::is_directory(exeDir / "media", ec) && access(exeDir.c_str(), W_OK) == 0)
    return (exeDir / name).string();
  const fs::path state = stateHome();
  if (state.empty()) return {};  // nowhere sensible: standard error
  fs::create_directories(state / "korvelin", ec);
  return (state / "korvelin" / name).string();
}

// Opens the log for appending without following a link: a link at its place
// is replaced by a fresh file, so the log never writes through it elsewhere.
std::FILE* openLog(const std::string& name) {
  if (name.empty()) return nullptr;
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(name.c_str(), kFlags, 0666);
  if (fd < 0 && errno == ELOOP && ::unlink(name.c_str()) == 0) fd = ::open(name.c_str(), kFlags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) ::close(fd);
  return file;
}

}  // namespace

void configure(const std::string& invocationPath) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  const std::string name = logFileName(invocationPath);
  s.file = openLog(name);
  if (!s.file) {
    // A read-only folder must not stop the program: log to standard error.
    std::fprintf(stderr, "Could not open the log file %s; logging to standard error instead.\n",
                 name.c_str());
  }
}

void critical(std::string_view context, std::string_view failure) {
  std::string line = "CRITICAL:root:";
  appendEscaped(line, context);
  if (!failure.empty()) {
    line += ": ";
    appendEscaped(line, failure);
  }
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::FILE* out = s.file ? s.file : stderr;
  const bool written = std::fprintf(out, "%s\n", line.c_str()) >= 0 && std::fflush(out) == 0;
  if (!written && !s.lostReported) {
    // A full disk or a lost file: say so once, and the record with it.
    s.lostReported = true;
    std::fprintf(stderr, "Could not write to the log file (%s); this record and later ones may be "
                         "lost:\n%s\n", std::strerror(errno), line.c_str());
  }
  if (s.observer) s.observer(line);
}

void setObserver(std::function<void(const std::string&)> observer) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.observer = std::move(observer);
}

}  // namespace korvelin::log
