#pragma once
// A file that could not be written, and why, in words for the user.
#include <stdexcept>
#include <string>

namespace korvelin {

struct WriteFailure : std::runtime_error {
  WriteFailure(std::string file, std::string reason)
      : std::runtime_error("Could not write " + file + ": " + reason),
        file(std::move(file)),
        reason(std::move(reason)) {}
  std::string file;
  std::string reason;
};

// The text of the current errno, as the operating system words it.
std::string systemReason(int error);

}  // namespace korvelin
