#include "file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "write_failure.h"

namespace korvelin {
namespace {

// A fresh file gets the permissions an ordinary create would give it; a
// replaced file keeps its own.
mode_t permissionsFor(const std::string& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void writeAll(int fd, const std::string& text) {
  const char* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t done = ::write(fd, next, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) throw std::system_error(done < 0 ? errno : EIO, std::generic_category());
    next += done;
    left -= static_cast<std::size_t>(done);
  }
}

void fillAndClose(int fd, const std::string& text, mode_t mode) {
  try {
    writeAll(fd, text);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
      throw std::system_error(errno, std::generic_category());
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) throw std::system_error(errno, std::generic_category());
}

}  // namespace

std::string systemReason(int error) { return std::generic_category().message(error); }

void writeFileReplacing(const std::string& target, const std::string& text) {
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw WriteFailure(target, systemReason(errno));
  try {
    fillAndClose(fd, text, permissionsFor(target));
    if (::rename(temporary.c_str(), target.c_str()) != 0)
      throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& e) {
    ::unlink(temporary.c_str());
    throw WriteFailure(target, systemReason(e.code().value()));
  }
}

}  // namespace korvelin
