// The fuzz target's scratch folder: emptied between units, and gone when its
// process is, however the process ends.
#include "fuzz_scratch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using schematics_test::readFile;
using schematics_test::writeFile;

TEST(FuzzScratch, ClearLeavesOnlyTheKeptFileEmptied) {
  const fuzz::ScratchFolder folder;
  const fs::path root = folder.path();
  writeFile(root / "fuzz.log", "CRITICAL:root:a record\n");
  writeFile(root / "F.sch", "sheet");
  writeFile(root / "nested" / "F.txt", "report");

  folder.clear("fuzz.log");

  ASSERT_TRUE(fs::is_directory(root));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root)) ++entries;
  EXPECT_EQ(entries, 1);
  ASSERT_TRUE(fs::exists(root / "fuzz.log"));
  EXPECT_EQ(readFile(root / "fuzz.log"), "");
}

TEST(FuzzScratch, LeavingTheScopeRemovesTheFolder) {
  fs::path root;
  {
    const fuzz::ScratchFolder folder;
    root = folder.path();
    writeFile(root / "F.sch", "sheet");
  }
  EXPECT_FALSE(fs::exists(root));
}

// Waits (at most ten seconds) for the watcher to remove `folder`.
bool removedSoon(const fs::path& folder) {
  for (int i = 0; i < 1000 && fs::exists(folder); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !fs::exists(folder);
}

// A child process, in a process group of its own as a terminal's foreground
// job would be, that makes a scratch folder with a file in it, reports the
// folder's path through a pipe and then waits to be killed. No destructor of
// the child ever runs.
struct Owner {
  pid_t pid = -1;
  fs::path folder;

  Owner() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      ::close(ends[0]);
      const auto* folder = new fuzz::ScratchFolder();  // never destroyed
      writeFile(fs::path(folder->path()) / "F.sch", "sheet");
      const std::string path = folder->path() + "\n";
      if (::write(ends[1], path.data(), path.size()) < 0) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ends[1]);
    std::string path;
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n') path += c;
    ::close(ends[0]);
    folder = path;
  }
  int waitForEnd() const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
};

TEST(FuzzScratch, KillingTheOwnerRemovesTheFolder) {
  const Owner owner;
  ASSERT_GT(owner.pid, 0);
  ASSERT_TRUE(fs::exists(owner.folder / "F.sch")) << owner.folder;
  ::kill(owner.pid, SIGKILL);
  const int status = owner.waitForEnd();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_TRUE(removedSoon(owner.folder)) << owner.folder;
}

// Ctrl-C in a terminal signals the whole foreground group: the watcher must
// not be in it, or it would die with the fuzzer and leave the folder.
TEST(FuzzScratch, AnInterruptOfTheOwnersGroupRemovesTheFolder) {
  const Owner owner;
  ASSERT_GT(owner.pid, 0);
  ASSERT_TRUE(fs::exists(owner.folder / "F.sch")) << owner.folder;
  ::kill(-owner.pid, SIGINT);
  const int status = owner.waitForEnd();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_TRUE(removedSoon(owner.folder)) << owner.folder;
}

}  // namespace
