#include "korvelin/file_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

namespace korvelin {
namespace {

// ".korvelin-XXXXXX.d": short, so that a target name up to the file-name
// limit still works beside it, and recognisable with its marker file.
constexpr std::string_view kStagingPrefix = ".korvelin-";
constexpr std::string_view kStagingSuffix = ".d";
constexpr const char* kMarkerName = "korvelin-staging";
// The marker's whole content: a folder is removed as a killed run's only
// when its marker reads exactly this.
constexpr std::string_view kMarkerText =
    "Korvelin staging folder: files of an unfinished write, safe to delete.\n";

std::mutex& hookMutex() {
  static std::mutex m;
  return m;
}

testing::WriteStepHook& hook() {
  static testing::WriteStepHook h;
  return h;
}

void step(std::string_view what, const std::string& target) {
  testing::WriteStepHook current;
  {
    std::lock_guard lock(hookMutex());
    current = hook();
  }
  if (current) current(what, target);
}

[[noreturn]] void failWith(int error) { throw std::system_error(error, std::generic_category()); }

struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) failWith(done < 0 ? errno : EIO);
    text.remove_prefix(static_cast<std::size_t>(done));
  }
}

void closeChecked(Descriptor& file) {
  if (::close(file.release()) != 0) failWith(errno);
}

// A replaced regular file keeps its permissions; anything else (a new file,
// a link that is replaced) gets those of an ordinary create.
mode_t permissionsFor(const std::string& target) {
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string folderOf(const std::string& target) {
  const auto slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.substr(0, slash);
}

bool stagingName(std::string_view name) {
  return name.size() == kStagingPrefix.size() + 6 + kStagingSuffix.size() &&
         name.starts_with(kStagingPrefix) && name.ends_with(kStagingSuffix);
}

// Removes the plain entries of a staging folder; false when it holds
// anything else (then it is not ours to remove).
bool emptyStaging(int dirFd) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return false;
  DIR* listing = ::fdopendir(listFd);
  if (!listing) {
    ::close(listFd);
    return false;
  }
  ::rewinddir(listing);
  bool plain = true;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
      plain = false;
    else
      names.emplace_back(name);
  }
  ::closedir(listing);
  if (!plain) return false;
  // The marker goes last: a run killed while it clears the folder leaves it
  // marked, for the next run to finish.
  for (const auto& name : names)
    if (name != kMarkerName) ::unlinkat(dirFd, name.c_str(), 0);
  ::unlinkat(dirFd, kMarkerName, 0);
  return true;
}

bool carriesMarker(int dirFd) {
  Descriptor marker(::openat(dirFd, kMarkerName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (marker.fd < 0) return false;
  char buffer[256];
  const ssize_t got = ::read(marker.fd, buffer, sizeof buffer);
  return got == static_cast<ssize_t>(kMarkerText.size()) &&
         std::string_view(buffer, static_cast<std::size_t>(got)) == kMarkerText;
}

// A staging folder no running writer holds is a killed run's: removed whole
// when it carries the marker, and removed when it is empty (a run killed
// before it wrote its marker; an empty folder holds nothing of anybody's).
void removeIfStale(int folderFd, const char* name) {
  Descriptor dir(::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.fd < 0) return;
  // A running writer holds its folder's lock from before it writes anything.
  if (::flock(dir.fd, LOCK_EX | LOCK_NB) != 0) return;
  if (carriesMarker(dir.fd) && !emptyStaging(dir.fd)) return;
  ::unlinkat(folderFd, name, AT_REMOVEDIR);  // fails, harmlessly, on a folder that is not empty
}

// The marker appears whole or not at all: written unnamed, then linked.
void writeMarker(int dirFd) {
  Descriptor marker(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (marker.fd < 0) {  // a file system without unnamed files
    marker.fd = ::openat(dirFd, kMarkerName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (marker.fd < 0) failWith(errno);
    writeAll(marker.fd, kMarkerText);
    closeChecked(marker);
    return;
  }
  writeAll(marker.fd, kMarkerText);
  const std::string self = "/proc/self/fd/" + std::to_string(marker.fd);
  if (::linkat(AT_FDCWD, self.c_str(), dirFd, kMarkerName, AT_SYMLINK_FOLLOW) != 0) failWith(errno);
  closeChecked(marker);
}

// Whether the folder open at `fd` still stands at `path`: another run's
// clean-up may remove an empty folder between its creation and its lock.
bool stillThere(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

// A new folder ".korvelin-XXXXXX.d" (mode 0700) in `folder`, by its path.
std::string makeStagingFolder(const std::string& folder) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(kStagingPrefix);
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    const std::string path = folder + "/" + name + std::string(kStagingSuffix);
    if (::mkdir(path.c_str(), 0700) == 0) return path;
    if (errno != EEXIST) failWith(errno);
  }
  failWith(EEXIST);
}

}  // namespace

std::string systemReason(int error) { return std::generic_category().message(error); }

void removeStaleStaging(const std::string& folder) {
  Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.fd < 0) return;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  std::vector<std::string> found;
  while (const dirent* entry = ::readdir(listing))
    if (stagingName(entry->d_name)) found.emplace_back(entry->d_name);
  ::closedir(listing);
  for (const auto& name : found) removeIfStale(folderFd.fd, name.c_str());
}

struct FileSet::State {
  struct Entry {
    std::string target;
    std::string staged;  // name inside the staging folder
  };
  std::string folder;
  std::string stagingPath;
  Descriptor staging;  // holds the staging folder's lock while the set lives
  std::vector<Entry> entries;
  int next = 0;

  void open() {
    if (staging.fd >= 0) return;
    removeStaleStaging(folder);
    for (int attempt = 0; staging.fd < 0; ++attempt) {
      const std::string path = makeStagingFolder(folder);
      Descriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (dir.fd < 0) {
        const int error = errno;
        ::rmdir(path.c_str());
        failWith(error);
      }
      while (::flock(dir.fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      if (!stillThere(dir.fd, path)) {
        if (attempt > 100) failWith(ENOENT);
        continue;
      }
      stagingPath = path;
      staging.fd = dir.release();
    }
    writeMarker(staging.fd);
  }

  std::string writeStaged(const std::string& target, const std::string& text) {
    const std::string name = std::to_string(next++);
    Descriptor file(::openat(staging.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.fd < 0) failWith(errno);
    try {
      writeAll(file.fd, text);
      if (::fchmod(file.fd, permissionsFor(target)) != 0 || ::fsync(file.fd) != 0) failWith(errno);
      closeChecked(file);
    } catch (...) {
      ::unlinkat(staging.fd, name.c_str(), 0);
      throw;
    }
    return name;
  }

  // The old file at each target, linked into the staging folder so that a
  // failed rename can put it back. A target that cannot be linked (another
  // user's file in a protected folder) is replaced without a way back.
  std::vector<bool> keepOldFiles() {
    std::vector<bool> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      struct stat st {};
      if (::lstat(entries[i].target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw WriteFailure(entries[i].target, systemReason(EISDIR));
      const std::string backup = "old" + std::to_string(i);
      kept.push_back(::linkat(AT_FDCWD, entries[i].target.c_str(), staging.fd, backup.c_str(), 0) == 0);
    }
    return kept;
  }

  void putBack(std::size_t renamed, const std::vector<bool>& kept) {
    for (std::size_t j = renamed; j-- > 0;) {
      const std::string backup = "old" + std::to_string(j);
      if (kept[j])
        ::renameat(staging.fd, backup.c_str(), AT_FDCWD, entries[j].target.c_str());
      else
        ::unlink(entries[j].target.c_str());
    }
  }

  void removeStaging() {
    if (staging.fd < 0) return;
    emptyStaging(staging.fd);
    ::rmdir(stagingPath.c_str());
    ::close(staging.release());
    stagingPath.clear();
  }
};

FileSet::FileSet(std::string folder) : state_(new State) { state_->folder = std::move(folder); }

FileSet::~FileSet() { state_->removeStaging(); }

void FileSet::stage(const std::string& target, const std::string& text) {
  try {
    step("stage", target);
    state_->open();
    const std::string staged = state_->writeStaged(target, text);
    for (auto& entry : state_->entries) {
      if (entry.target != target) continue;
      ::unlinkat(state_->staging.fd, entry.staged.c_str(), 0);
      entry.staged = staged;
      return;
    }
    state_->entries.push_back({target, staged});
  } catch (const WriteFailure&) {
    throw;
  } catch (const std::system_error& e) {
    throw WriteFailure(target, systemReason(e.code().value()));
  }
}

void FileSet::commit() {
  auto& s = *state_;
  if (s.entries.empty()) return;
  const std::vector<bool> kept = s.keepOldFiles();
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const auto& entry = s.entries[i];
    try {
      step("rename", entry.target);
      if (::renameat(s.staging.fd, entry.staged.c_str(), AT_FDCWD, entry.target.c_str()) != 0)
        failWith(errno);
    } catch (const std::exception& e) {
      s.putBack(i, kept);
      const auto* system = dynamic_cast<const std::system_error*>(&e);
      throw WriteFailure(entry.target, system ? systemReason(system->code().value()) : e.what());
    }
  }
  // The renames are durable once the folder is on disk; they are done either way.
  Descriptor folder(::open(s.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd >= 0) ::fsync(folder.fd);
  s.entries.clear();
  s.removeStaging();
}

std::vector<std::string> FileSet::targets() const {
  std::vector<std::string> names;
  for (const auto& entry : state_->entries) names.push_back(entry.target);
  return names;
}

void writeFileReplacing(const std::string& target, const std::string& text) {
  FileSet set(folderOf(target));
  set.stage(target, text);
  set.commit();
}

namespace testing {
void setWriteStepHook(WriteStepHook h) {
  std::lock_guard lock(hookMutex());
  hook() = std::move(h);
}
}  // namespace testing

}  // namespace korvelin
