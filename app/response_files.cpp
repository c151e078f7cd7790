#include "response_files.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "korvelin/file_set.h"
#include "response/plot.h"

namespace {

using korvelin::StatusPair;
namespace response = korvelin::response;

constexpr int kMaxPerDecade = 10000;

// A typed frequency bound, or the default when none was typed.
bool readBound(const std::string& text, double fallback, double& bound) {
  if (text.empty()) return bound = fallback, true;
  const auto value = korvelin::cEEn(text);
  if (!value || !std::isfinite(*value) || !(*value > 0)) return false;
  bound = *value;
  return true;
}

// Whole or not at all, a link at the path replaced and never followed. The
// failure's line ("Could not write out.csv: Permission denied"), or nothing.
std::string writeText(const std::string& path, const std::string& text) {
  try {
    korvelin::writeFileReplacing(path, text);
    return {};
  } catch (const korvelin::WriteFailure& failure) {
    return failure.what();
  }
}

std::string fullPath(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

}  // namespace

void addResponseOptions(CLI::App& app, ResponseOptions& o) {
  app.add_option("--csv", o.csv, "Write the response table to this CSV file");
  app.add_option("--svg", o.svg, "Write the magnitude plot to this SVG file");
  app.add_option("--points", o.perDecade, "Points per decade")
      ->check(CLI::Range(1, kMaxPerDecade))
      ->capture_default_str();
  app.add_option("--from", o.from, "Lowest frequency [Hz] (default: two decades below the design)");
  app.add_option("--to", o.to, "Highest frequency [Hz] (default: two decades above the design)");
}

StatusPair writeResponse(korvelin::DesignRequest request, const ResponseOptions& o) {
  request.ptxt = true;  // the engine asks for a format; nothing is written by it
  const auto outcome = korvelin::designValues(request);
  if (outcome.table.empty()) return outcome.answer;
  const auto design = response::readDesign(request, outcome.table);
  if (!design) return {-1, "The design's values could not be read back"};
  response::Grid grid = response::defaultGrid(*design, o.perDecade);
  if (!readBound(o.from, grid.fromHz, grid.fromHz) || !readBound(o.to, grid.toHz, grid.toHz))
    return {-1, "Please give --from and --to as positive frequencies"};
  if (!(grid.toHz > grid.fromHz)) return {-1, "--to must lie above --from"};
  if (std::log10(grid.toHz / grid.fromHz) * o.perDecade > 1e6)
    return {-1, "Too many points: narrow the range or lower --points"};
  const auto r = response::evaluate(*design, grid);
  // The design's warnings go to standard error; the answer is the table or
  // the files written.
  if (outcome.answer.code != 0) std::cerr << outcome.answer.message;
  std::string message;
  if (o.csv.empty() && o.svg.empty()) return {0, response::csvTable(r)};
  if (!o.csv.empty()) {
    if (const auto failed = writeText(o.csv, response::csvTable(r)); !failed.empty())
      return {-1, message + failed};
    message += "Wrote " + fullPath(o.csv) + "\n";
  }
  if (!o.svg.empty()) {
    const auto requirement = response::requirementOf(request, *design, grid);
    const auto plot = response::plotOf(r, *design, response::Quantity::magnitude, requirement);
    if (const auto failed = writeText(o.svg, response::svgDocument(plot)); !failed.empty())
      return {-1, message + failed};
    message += "Wrote " + fullPath(o.svg) + "\n";
  }
  return {0, message};
}
