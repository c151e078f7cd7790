// korvelin-cli response: the table and the plot of a design, written to files
// or the table on standard output; refusals and unreadable bounds answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "run_program.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

ProgramResult cli(const std::vector<std::string>& args) {
  return runProgram(KORVELIN_CLI, args, ::testing::TempDir());
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(CliResponse, WritesTheTableAndThePlot) {
  const fs::path dir = fs::path(::testing::TempDir()) / "cli_response";
  fs::create_directories(dir);
  const auto csv = dir / "r.csv", svg = dir / "r.svg";
  const auto r = cli({"response", "--type", "chebyshev1", "--order", "5", "--svg", svg.string(),
                      "--csv", csv.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(csv.string()), std::string::npos);
  const auto rows = lines(slurp(csv));
  ASSERT_EQ(rows.size(), 402u);  // header, 100 points per decade over 10 Hz ... 100 kHz
  EXPECT_EQ(rows[0],
            "frequency_hz,ideal_db,circuit_db,ideal_phase_deg,circuit_phase_deg,"
            "ideal_group_delay_s");
  // At the cutoff a fifth-order Chebyshev of 1 dB ripple is 1 dB down.
  int atCutoff = 0;
  for (const auto& row : rows) {
    if (row.rfind("1000,", 0) != 0) continue;
    ++atCutoff;
    EXPECT_NEAR(std::stod(row.substr(5)), -1.0, 1e-6) << row;
  }
  EXPECT_EQ(atCutoff, 1);
  const std::string plot = slurp(svg);
  EXPECT_NE(plot.find("<svg"), std::string::npos);
  EXPECT_EQ(plot.find("nan"), std::string::npos);
  EXPECT_NE(plot.find(">ideal<"), std::string::npos);
  EXPECT_NE(plot.find(">circuit<"), std::string::npos);
  EXPECT_NE(plot.find(">1kHz<"), std::string::npos);          // a decade label, with its unit
  EXPECT_NE(plot.find("stop band -60dB"), std::string::npos);  // the requirement
}

TEST(CliResponse, PointsAndBoundsShapeTheTable) {
  const auto r = cli({"response", "--points", "10", "--from", "100", "--to", "10k"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto rows = lines(r.out);
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows[1].substr(0, 4), "100,");
  EXPECT_EQ(rows.back().substr(0, 6), "10000,");
}

TEST(CliResponse, RefusalsAndUnreadableBoundsAnswerWithOne) {
  auto r = cli({"response", "--class", "bp", "--order", "3", "--band-form", "halves"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "Sorry, a band-pass filter of lowpass and highpass halves takes even orders only: "
            "choose the band realisation \"sections\" or \"auto\" for an odd order\n");
  for (const char* bound : {"abc", "0", "-5", "1e999", ""}) {
    r = cli({"response", "--from", std::string(bound) + "x"});
    EXPECT_EQ(r.exitCode, 1) << bound;
  }
  r = cli({"response", "--from", "10k", "--to", "1k"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(cli({"response", "--points", "0"}).exitCode, 2);
}

}  // namespace
}  // namespace korvelin::testing
