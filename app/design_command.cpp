#include "design_command.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "Backend/Backend.h"
#include "design_file/design_file.h"
#include "response/response.h"

namespace {

namespace fs = std::filesystem;
using korvelin::DesignRequest;

std::string absolute(const std::string& path) {
  std::error_code ec;
  const auto full = fs::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

// The output folder, created with its parents when it is missing; what was
// created is removed again when the design writes nothing into it.
class OutputFolder {
 public:
  explicit OutputFolder(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || fs::exists(folder, ec)) return;
    for (fs::path p = fs::path(folder).lexically_normal(); !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
      created_.push_back(p);
      if (p == p.parent_path()) break;
    }
    if (!fs::create_directories(folder, ec) && ec) {
      error_ = "Could not create the output folder " + folder + ": " + ec.message();
      created_.clear();
    }
  }
  const std::string& error() const { return error_; }
  bool created() const { return !created_.empty(); }
  // Removes the folders it created, deepest first, as long as they are empty.
  void undo() {
    std::error_code ec;
    for (const auto& p : created_)
      if (!fs::remove(p, ec)) break;
    created_.clear();
  }

 private:
  std::vector<fs::path> created_;  // deepest first
  std::string error_;
};

void endLine(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
}

}  // namespace

std::optional<std::string> loadOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--load" && i + 1 < argc) return std::string(argv[i + 1]);
    if (arg.starts_with("--load=")) return std::string(arg.substr(7));
  }
  return std::nullopt;
}

std::string loadInto(DesignRequest& request, const std::string& path) {
  const auto loaded = korvelin::design_file::load(path);
  if (!loaded.request) return loaded.error;
  const std::string folder = request.tpath;
  request = *loaded.request;
  request.tpath = folder;
  return {};
}

int runDesignCommand(const DesignRequest& request, const DesignOptions& options) {
  if (!options.save.empty()) {
    const std::string failure = korvelin::design_file::save(options.save, request);
    if (!failure.empty()) {
      std::cout << failure << '\n';
      return 1;
    }
  }
  OutputFolder folder(request.tpath);
  if (!folder.error().empty()) {
    std::cout << folder.error() << '\n';
    return 1;
  }
  const auto outcome = withDumps(options.verbose, [&] {
    return korvelin::designWith(request, true, korvelin::response::deviation);
  });
  if (outcome.files.empty()) {
    // Refused, or no file written: the answer says why.
    folder.undo();
    std::string answer = outcome.answer.message;
    endLine(answer);
    std::cout << answer;
    return 1;
  }
  // Written: warnings go to standard error, the answer and the files to
  // standard output.
  std::string answer = outcome.answer.code == 0 ? outcome.answer.message : "Success";
  if (outcome.answer.code != 0) std::cerr << outcome.answer.message;
  endLine(answer);
  answer += outcome.summary;
  endLine(answer);
  if (folder.created()) answer += "Created the output folder " + absolute(request.tpath) + "\n";
  for (const auto& file : outcome.files) answer += absolute(file) + "\n";
  std::cout << answer;
  return 0;
}
