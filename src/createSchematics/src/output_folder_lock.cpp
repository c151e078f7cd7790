#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "createSchematics/createSchematics.h"

namespace korvelin {

struct OutputFolderLock::Held {
  int fd = -1;
};

OutputFolderLock::OutputFolderLock(const std::string& folder) : held_(new Held) {
  held_->fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held_->fd < 0) return;  // the writes will say why the folder cannot be used
  while (::flock(held_->fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

OutputFolderLock::~OutputFolderLock() {
  if (held_->fd >= 0) ::close(held_->fd);  // releases the lock
}

}  // namespace korvelin
