/*
 * Resolves data files against the running program's folder, which is read from /proc/self/exe,
 * trying the path beside the program first and then the installed share folder.
 */
#include "korvelin/resource_path.h"

#include <system_error>

namespace korvelin {

std::filesystem::path executable_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current working folder is used instead.
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path resource_path(std::string_view relative) {
  const auto dir = executable_dir();
  const auto beside = (dir / std::filesystem::path(relative)).lexically_normal();
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside;
  // Installed layout: <prefix>/bin/korvelin with data in <prefix>/share/korvelin.
  const auto shared =
      (dir / ".." / "share" / "korvelin" / std::filesystem::path(relative)).lexically_normal();
  if (std::filesystem::exists(shared, ec)) return shared;
  // When neither candidate exists, the path beside the program is returned, so a later open fails
  // naming that path.
  return beside;
}

}  // namespace korvelin
