#include "schematic_template.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "write_failure.h"

namespace korvelin {
std::string readTemplate(const std::filesystem::path& file, const std::string& target) {
  const auto fail = [&](int error) {
    return WriteFailure(target, "its template " + file.string() + " could not be read (" +
                                    systemReason(error) + ")");
  };
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) throw fail(errno);
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, got);
  if (std::ferror(in.get())) throw fail(errno ? errno : EIO);
  return text;
}

}  // namespace korvelin
