#pragma once
// Writing files so that they are whole or not there at all, and a design's
// files so that they change together.
//
// Every file is first written completely into a private staging folder
// (".korvelin-XXXXXX.d") inside its own folder and synced; only when every
// file of the set is staged are they renamed into place, one after another,
// and the folder is synced. A rename replaces whatever stands at the target,
// a symbolic link included: a link is never followed.
//
// What this guarantees:
//   - a failure before the renames (a full disk, a folder that cannot be
//     written, a killed run) leaves every old file as it was;
//   - a rename that fails puts back the files renamed before it, so a failure
//     reported to the caller has changed nothing;
//   - only a run killed during the renames themselves (a few system calls,
//     microseconds) can leave some files new and the others old; no file is
//     ever truncated;
//   - a staging folder left by a killed run is removed by the next set
//     written into that folder; the program removes only folders of its name
//     that no running writer holds and that carry its marker file or are
//     empty, never a user's file.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvelin {

// A file that could not be written, and why, in words for the user.
struct WriteFailure : std::runtime_error {
  WriteFailure(std::string file, std::string reason)
      : std::runtime_error("Could not write " + file + ": " + reason),
        file(std::move(file)),
        reason(std::move(reason)) {}
  std::string file;
  std::string reason;
};

// The text of an errno value, as the operating system words it.
std::string systemReason(int error);

class FileSet {
 public:
  // Every target of the set lies in `folder`.
  explicit FileSet(std::string folder);
  // Removes whatever was staged and not committed.
  ~FileSet();
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // Writes `text` byte for byte into a staged file for `target` (a path in
  // the folder); staging the same target again replaces the earlier text.
  // Throws WriteFailure naming `target`.
  void stage(const std::string& target, const std::string& text);

  // Renames every staged file over its target in staging order. A replaced
  // file keeps its permissions; a new one gets those of an ordinary create.
  // Throws WriteFailure naming the file that failed, after putting back the
  // files renamed before it.
  void commit();

  // The targets staged so far, in staging order, each once.
  std::vector<std::string> targets() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A set of one file.
void writeFileReplacing(const std::string& target, const std::string& text);

// Removes staging folders of killed runs from `folder`.
void removeStaleStaging(const std::string& folder);

namespace testing {
// Called before each step of every set ("stage" or "rename", and the
// target); a test throws from it to fail that step or ends the process to
// kill the run there. Pass an empty function to remove it.
using WriteStepHook = std::function<void(std::string_view step, const std::string& target)>;
void setWriteStepHook(WriteStepHook hook);
}  // namespace testing

}  // namespace korvelin
