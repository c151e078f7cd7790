/*
 * Computes the response command's answer: the request is designed into a value table without
 * writing files, read back as a design, and evaluated over a grid taken from the design's defaults
 * or --from and --to. When any tolerance option is typed, a Monte-Carlo spread is drawn at the
 * same frequencies and added as CSV columns, a shaded band and a figures text. With neither --csv
 * nor --svg the CSV is the answer for standard output; otherwise each asked file is written whole
 * and listed. askedTolerance and addToleranceOptions also serve the design command.
 */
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

// The upper limit CLI::Range puts on --points; writeResponse still caps the total point count
// separately.
constexpr int kMaxPerDecade = 10000;

// A typed frequency bound, or the default when none was typed.
bool readBound(const std::string& text, double fallback, double& bound) {
  // Empty text takes the fallback and succeeds; the comma expression assigns first and then yields
  // true.
  if (text.empty()) return bound = fallback, true;
  const auto value = korvelin::cEEn(text);
  // Unparsable, infinite, NaN, zero and negative values are refused; !(x > 0) also catches NaN,
  // which fails every comparison.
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

// Unlike the design command's path helper this one does not normalise; on error the path comes
// back as typed.
std::string fullPath(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

}  // namespace

void addToleranceOptions(CLI::App& app, korvelin::tolerance::SettingsText& t) {
  app.add_option("--tolerance", t.tolerance,
                 "Part tolerances for a Monte-Carlo spread: R=1%,C=5%,L=5% (any of the three; "
                 "those left out keep these defaults)");
  app.add_option("--distribution", t.distribution,
                 "How parts are drawn: uniform (within the tolerance) or gaussian (the tolerance "
                 "at 3 sigma); default uniform");
  app.add_option("--runs", t.runs, "Monte-Carlo runs, 1 to 100000; default 500");
  app.add_option("--seed", t.seed, "Seed of the Monte-Carlo draws (same seed, same result); default 1");
}

// The text arrives by value so the blanks can be filled in a copy; the tolerance text itself is
// left as typed for readSettings.
std::optional<korvelin::tolerance::Settings> askedTolerance(korvelin::tolerance::SettingsText t,
                                                            std::string& refusal) {
  // None of the four given: no spread, and refusal is left untouched, so callers tell this empty
  // result from a refusal by the refusal text.
  if (t.tolerance.empty() && t.distribution.empty() && t.runs.empty() && t.seed.empty())
    return std::nullopt;
  const korvelin::tolerance::SettingsText defaults;
  if (t.distribution.empty()) t.distribution = defaults.distribution;
  if (t.runs.empty()) t.runs = defaults.runs;
  if (t.seed.empty()) t.seed = defaults.seed;
  auto read = korvelin::tolerance::readSettings(t);
  if (auto* text = std::get_if<std::string>(&read)) {
    refusal = *text;
    return std::nullopt;
  }
  return std::get<korvelin::tolerance::Settings>(read);
}

void addResponseOptions(CLI::App& app, ResponseOptions& o) {
  app.add_option("--csv", o.csv, "Write the response table to this CSV file");
  app.add_option("--svg", o.svg, "Write the magnitude plot to this SVG file");
  app.add_option("--points", o.perDecade, "Points per decade")
      ->check(CLI::Range(1, kMaxPerDecade))
      ->capture_default_str();
  addToleranceOptions(app, o.tolerance);
  app.add_option("--from", o.from, "Lowest frequency [Hz] (default: two decades below the design)");
  app.add_option("--to", o.to, "Highest frequency [Hz] (default: two decades above the design)");
}

StatusPair writeResponse(korvelin::DesignRequest request, const ResponseOptions& o) {
  request.ptxt = true;  // the engine asks for a format; nothing is written by it
  const auto outcome = korvelin::designValues(request);
  // An empty table means the engine refused; its answer is passed on unchanged.
  if (outcome.table.empty()) return outcome.answer;
  const auto design = response::readDesign(request, outcome.table);
  if (!design) return {-1, "The design's values could not be read back"};
  response::Grid grid = response::defaultGrid(*design, o.perDecade);
  // grid.fromHz is both the fallback and the target, so an empty --from keeps the default grid
  // bound.
  if (!readBound(o.from, grid.fromHz, grid.fromHz) || !readBound(o.to, grid.toHz, grid.toHz))
    return {-1, "Please give --from and --to as positive frequencies"};
  // Equal bounds are refused too, as they give no range to sample.
  if (!(grid.toHz > grid.fromHz)) return {-1, "--to must lie above --from"};
  // The point count is log10(to/from) times the points per decade: at the 10000 cap, more than 100
  // decades exceed a million points.
  if (std::log10(grid.toHz / grid.fromHz) * o.perDecade > 1e6)
    return {-1, "Too many points: narrow the range or lower --points"};
  std::string refusal;
  // Tolerance is read only after the grid checks pass, so a bad range is reported before a bad
  // tolerance option.
  const auto tolerance = askedTolerance(o.tolerance, refusal);
  if (!refusal.empty()) return {-1, refusal};
  const auto r = response::evaluate(*design, grid);
  std::optional<korvelin::tolerance::Result> spread;
  if (tolerance) {
    // The spread is drawn at the grid's own frequencies, r.hz, so its columns line up with the
    // table's rows.
    spread = korvelin::tolerance::monteCarlo(request, *design, *tolerance, r.hz);
    if (!spread) return {-1, "The design's parts could not be drawn: its values fit no stages"};
  }
  const std::string csv = spread ? korvelin::tolerance::withSpreadColumns(response::csvTable(r), spread->spread)
                                 : response::csvTable(r);
  // The design's warnings go to standard error; the answer is the table or
  // the files written, with the tolerance figures.
  if (outcome.answer.code != 0) std::cerr << outcome.answer.message;
  const std::string figures = spread ? korvelin::tolerance::figuresText(spread->figures, *tolerance) : "";
  // With no file asked, standard output carries only the CSV, so the figures go to standard error.
  if (o.csv.empty() && o.svg.empty()) {
    std::cerr << figures;
    return {0, csv};
  }
  std::string message = figures;
  if (!o.csv.empty()) {
    // The CSV is written before the SVG; a later SVG failure returns -1 with the CSV's Wrote line
    // already in the message.
    if (const auto failed = writeText(o.csv, csv); !failed.empty())
      return {-1, message + failed};
    message += "Wrote " + fullPath(o.csv) + "\n";
  }
  if (!o.svg.empty()) {
    const auto requirement = response::requirementOf(request, *design, grid);
    auto plot = response::plotOf(r, *design, response::Quantity::magnitude, requirement);
    if (spread) {
      plot.spread = korvelin::tolerance::bandOf(spread->spread);
      // The title names the run count so the shaded band can be read as a share of that many
      // draws.
      plot.title += ", shaded: 5 % to 95 % of " + std::to_string(tolerance->runs) +
                    " builds and their extremes";
    }
    if (const auto failed = writeText(o.svg, response::svgDocument(plot)); !failed.empty())
      return {-1, message + failed};
    message += "Wrote " + fullPath(o.svg) + "\n";
  }
  return {0, message};
}
