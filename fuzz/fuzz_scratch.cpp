#include "fuzz_scratch.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

namespace fuzz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what, int error) {
  std::fprintf(stderr, "korvelin-fuzz: %s: %s\n", what.c_str(), std::strerror(error));
  std::exit(1);
}

// Reads its standard input until the end of file, then removes the folder
// ($1). It ignores the signals a terminal or a `kill` of the whole group
// would send: it must outlive the fuzzer to clean up after it.
constexpr const char* kWatcherScript =
    "trap '' HUP INT QUIT TERM; while read -r _; do :; done; rm -rf -- \"$1\"";

// Starts the watcher of `folder`. Only this process holds the pipe's write
// end (close-on-exec keeps it from any program this process starts), so the
// watcher's read sees the end of file exactly when this process is gone.
void startWatcher(const std::string& folder) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) fail("cannot make the watcher's pipe", errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // Nothing reading the fuzzer's output waits on the watcher; rm's errors still show.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A process group of its own: Ctrl-C in the terminal reaches the fuzzer only.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const char* argv[] = {"sh", "-c", kWatcherScript, "korvelin-fuzz-watcher", folder.c_str(),
                        nullptr};
  pid_t watcher = 0;
  const int error = ::posix_spawn(&watcher, "/bin/sh", &actions, &attributes,
                                  const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (error != 0) {
    std::error_code ignored;
    fs::remove(folder, ignored);
    fail("cannot start the scratch folder's watcher", error);
  }
  // ends[1] stays open, unused, for the life of the process.
}

}  // namespace

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "korvelin-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) fail("cannot create a scratch folder in " + base.string(), errno);
  path_ = pattern;
  startWatcher(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void ScratchFolder::clear(const std::string& kept) const {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  for (const auto& entry : entries) {
    if (ec) break;
    if (entry.filename() == kept)
      fs::resize_file(entry, 0, ec);
    else
      fs::remove_all(entry, ec);
  }
  if (ec) fail("cannot empty the scratch folder " + path_, ec.value());
}

}  // namespace fuzz
