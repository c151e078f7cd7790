#pragma once
// Helpers of the output-writer tests: a scratch folder that removes itself,
// whole-file reads and writes, and a counter of log records.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "korvelin/log.h"

namespace schematics_test {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvelin-schematics-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  fs::path path_;
};

inline std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Counts the log records that carry `phrase` while it lives.
class RecordCounter {
 public:
  explicit RecordCounter(std::string phrase) : phrase_(std::move(phrase)) {
    korvelin::log::setObserver([this](const std::string& line) {
      ++all_;
      if (line.find(phrase_) != std::string::npos) ++matching_;
    });
  }
  ~RecordCounter() { korvelin::log::setObserver({}); }
  int matching() const { return matching_; }
  int all() const { return all_; }

 private:
  std::string phrase_;
  int matching_ = 0;
  int all_ = 0;
};

}  // namespace schematics_test
