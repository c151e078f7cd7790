// korvelin-cli with --series: a name that does not exist is a usage error
// that lists the names; a snapped design writes only values of its series
// and answers with what they cost and the op-amp they need.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

#include "run_program.h"
#include "series/series.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

ProgramResult cli(const std::vector<std::string>& args, const fs::path& dir) {
  return runProgram(KORVELIN_CLI, args, dir.string());
}

fs::path freshFolder(const std::string& name) {
  const auto dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A component value as the files write it ("4.7k", "680.0p", "1.2Meg").
std::optional<double> componentValue(const std::string& text) {
  static const std::regex value(R"(^([0-9]+(?:\.[0-9]+)?)(p|n|µ|m|k|Meg)?$)");
  static const std::pair<const char*, double> factors[] = {
      {"p", 1e-12}, {"n", 1e-9}, {"µ", 1e-6}, {"m", 1e-3}, {"k", 1e3}, {"Meg", 1e6}};
  std::smatch m;
  if (!std::regex_match(text, m, value)) return std::nullopt;
  double v = std::stod(m[1]);
  for (const auto& [prefix, factor] : factors)
    if (m[2] == prefix) v *= factor;
  return v;
}

// Every value of a file's matches of `pattern` (first group), at least `least` of them.
void expectAllInSeries(const std::string& text, const std::regex& pattern, series::Series s,
                       int least, const char* what) {
  int seen = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const auto v = componentValue((*it)[1]);
    if (!v) continue;
    ++seen;
    EXPECT_TRUE(series::isMember(*v, s, 1e-9)) << what << ": " << (*it)[1];
  }
  EXPECT_GE(seen, least) << what;
}

TEST(CliSeries, AnUnknownSeriesIsAUsageErrorListingTheNames) {
  const auto dir = freshFolder("cli_series_unknown");
  for (const char* name : {"E25", "e 12", ""}) {
    const auto r = cli({"design", "--series", name, "--text"}, dir);
    EXPECT_EQ(r.exitCode, 2) << name;
    EXPECT_NE(r.err.find("exact|E6|E12|E24|E48|E96"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(CliSeries, E24DesignWritesOnlyE24ValuesAndStatesItsCost) {
  const auto dir = freshFolder("cli_series_e24");
  const auto r = cli({"design", "--series", "e24", "--text", "--kicad", "--order", "5", "--out",
                      dir.string()},
                     dir);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(r.out.starts_with("Success\n")) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(worst deviation [0-9.]+ dB over the pass band)")))
      << r.out;
  EXPECT_NE(r.out.find("Largest gain-bandwidth product needed: "), std::string::npos) << r.out;
  // Order 5: a first-order stage (R, C) and two sections (R1, R2, C1, C2).
  expectAllInSeries(read(dir / "MyFilter.txt"), std::regex(R"((?:^|\n)[RC][0-9]* = ([^\n]+))"),
                    series::Series::E24, 10, "report");
  expectAllInSeries(read(dir / "MyFilter.sch"), std::regex(R"(\nF 1 \"([^\"]+)\")"),
                    series::Series::E24, 10, "KiCad schematic");
  const std::string report = read(dir / "MyFilter.txt");
  EXPECT_NE(report.find("gain-bandwidth product"), std::string::npos);
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(pass band \([^)]*\): [0-9.]+ dB)"))) << report;
}

}  // namespace
}  // namespace korvelin::testing
