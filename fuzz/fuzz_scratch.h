#pragma once
// The fuzz target's scratch folder: a fresh folder in the temporary folder
// ($TMPDIR, else /tmp) that the designs are written into and the log lives in.
//
// It never outlives the process. libFuzzer leaves through _Exit on a crash,
// a timeout, a memory limit or SIGINT/SIGTERM, which runs no handler of
// ours, so a watcher removes the folder instead: a shell in a process group
// of its own that waits for the end of a pipe only this process holds open,
// and that end closes however the process ends (even SIGKILL). A normal
// exit removes the folder at once, through the destructor.
#include <string>

namespace fuzz {

class ScratchFolder {
 public:
  // Creates the folder and its watcher; exits the process when either
  // cannot be had (with no folder of its own, cleaning up could hit
  // someone else's files).
  ScratchFolder();
  // Removes the folder (a static one: when the process exits normally).
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

  // Empties the folder between units, so that it holds one unit's files at
  // most and every unit starts from the same empty folder. The file named
  // `kept` stays, cut to nothing (the log, which the engine holds open).
  void clear(const std::string& kept) const;

 private:
  std::string path_;
};

}  // namespace fuzz
