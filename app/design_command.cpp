#include "design_command.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "Backend/Backend.h"
#include "design_file/design_file.h"
#include "korvelin/file_set.h"
#include "response/response.h"
#include "response_files.h"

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

// What the tolerance options ask of a design: the figures in the report and
// the answer, and the Monte-Carlo deck.
struct ToleranceWork {
  std::optional<korvelin::tolerance::Settings> settings;
  int deckRuns = 0;  // 0: no deck
  std::vector<double> edgesHz;  // the figures' cutoff or corners, once computed
  std::string figures;          // their text, for the answer as for the report
  std::string refusal;
};

ToleranceWork toleranceWork(const DesignOptions& o) {
  ToleranceWork w;
  w.settings = askedTolerance(o.tolerance, w.refusal);
  if (!w.refusal.empty() || o.netlistMcRuns.empty()) return w;
  korvelin::tolerance::SettingsText runs;
  runs.runs = o.netlistMcRuns;
  const auto read = korvelin::tolerance::readSettings(runs);
  if (std::holds_alternative<std::string>(read)) {
    w.refusal = "Monte-Carlo deck: \"" + o.netlistMcRuns +
                "\" is not a whole number of runs from 1 to 100000; write --netlist-mc 1000";
    return w;
  }
  w.deckRuns = std::get<korvelin::tolerance::Settings>(read).runs;
  // The deck alone asks for the default tolerances; without --runs the
  // figures take the deck's runs, so that the two compare run for run.
  if (!w.settings) w.settings = korvelin::tolerance::Settings{};
  if (o.tolerance.runs.empty()) w.settings->runs = w.deckRuns;
  return w;
}

// The figures of the written table's Monte-Carlo runs, for the report.
std::string toleranceFigures(ToleranceWork& w, const DesignRequest& request,
                             const korvelin::TextTable& table) {
  const auto result = korvelin::tolerance::monteCarloOf(request, table, *w.settings);
  if (!result) return {};
  w.edgesHz = result->figures.edgeHz;
  w.figures = korvelin::tolerance::figuresText(result->figures, *w.settings);
  return w.figures;
}

// Writes <name>-mc.cir from the netlist just written; the failure, or nothing.
std::string writeDeck(const ToleranceWork& w, const DesignRequest& request, std::string& written) {
  const fs::path folder = request.tpath.empty() ? fs::current_path() : fs::path(request.tpath);
  const fs::path netlist = folder / (request.tname + ".cir");
  std::ifstream in(netlist);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  if (text.empty() || w.edgesHz.empty()) return "Could not read " + netlist.string() + " for the Monte-Carlo deck";
  korvelin::tolerance::Settings settings = *w.settings;
  settings.runs = w.deckRuns;
  const fs::path deck = folder / (request.tname + "-mc.cir");
  try {
    korvelin::writeFileReplacing(deck.string(), korvelin::tolerance::monteCarloDeck(
                                                    text, settings, w.edgesHz.front(), w.edgesHz.back()));
  } catch (const korvelin::WriteFailure& failure) {
    return failure.what();
  } catch (const std::invalid_argument& e) {
    return std::string("Could not make the Monte-Carlo deck: ") + e.what();
  }
  written = deck.string();
  return {};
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

int runDesignCommand(DesignRequest request, const DesignOptions& options) {
  ToleranceWork tolerance = toleranceWork(options);
  if (!tolerance.refusal.empty()) {
    std::cout << tolerance.refusal << '\n';
    return 1;
  }
  // The deck is made from the netlist, which is written with it.
  if (tolerance.deckRuns > 0) request.netlist = true;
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
  // The report ends with the stages' sensitivities, and the tolerance
  // figures when asked, which the answer states too.
  const korvelin::ReportNote note = [&](const DesignRequest& r, const korvelin::TextTable& table) {
    const std::string lines = korvelin::tolerance::sensitivityNote(r, table);
    return tolerance.settings ? lines + toleranceFigures(tolerance, r, table) : lines;
  };
  auto outcome = withDumps(options.verbose, [&] {
    return korvelin::designWith(request, true, korvelin::response::deviation, note);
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
  answer += tolerance.figures;
  if (folder.created()) answer += "Created the output folder " + absolute(request.tpath) + "\n";
  for (const auto& file : outcome.files) answer += absolute(file) + "\n";
  if (tolerance.deckRuns > 0) {
    std::string deck;
    const std::string failed = writeDeck(tolerance, request, deck);
    std::cout << answer << (failed.empty() ? absolute(deck) : failed) << "\n";
    return failed.empty() ? 0 : 1;
  }
  std::cout << answer;
  return 0;
}
