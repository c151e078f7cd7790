// korvelin-cli response with part tolerances: the spread's columns in the
// table, the figures and the yield in the answer, the same runs for the
// same seed, and every bad text refused by its field with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

ProgramResult respond(const fs::path& folder, std::vector<std::string> extra) {
  std::vector<std::string> args = {"response", "--type", "elliptic", "--order", "5", "--csv", "r.csv"};
  args.insert(args.end(), extra.begin(), extra.end());
  return runProgram(KORVELIN_CLI, args, folder.string());
}

TEST(ToleranceCli, WritesTheSpreadColumnsAndStatesTheFiguresAndYield) {
  schematics_test::ScratchFolder folder;
  const auto first = respond(folder.path(), {"--tolerance", "R=1%,C=5%", "--runs", "300", "--seed", "1"});
  ASSERT_EQ(first.exitCode, 0) << first.out;
  EXPECT_NE(first.out.find("Tolerances: R 1 %, C 5 %, L 5 %, uniform, 300 runs, seed 1"), std::string::npos)
      << first.out;
  for (const char* figure : {"Gain at 1kHz: ", "Worst pass-band deviation: ", "Attenuation at 10kHz: ", "Yield: "})
    EXPECT_NE(first.out.find(figure), std::string::npos) << figure;
  const std::string table = readText(folder.path() / "r.csv");
  std::istringstream rows(table);
  std::string header, row;
  std::getline(rows, header);
  EXPECT_EQ(header.substr(header.size() - 19), "p5_db,p50_db,p95_db") << header;
  std::getline(rows, row);
  EXPECT_EQ(std::count(row.begin(), row.end(), ','), 8) << row;

  // The plot shades the spread behind the curves: the extremes and 5-95 %.
  EXPECT_EQ(respond(folder.path(), {"--tolerance", "R=1%,C=5%", "--runs", "300", "--svg", "r.svg"}).exitCode, 0);
  const std::string svg = readText(folder.path() / "r.svg");
  std::size_t bands = 0;
  for (auto at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1)) ++bands;
  EXPECT_EQ(bands, 2u);
  EXPECT_NE(svg.find("5 % to 95 % of 300 builds"), std::string::npos);
  EXPECT_EQ(respond(folder.path(), {"--svg", "plain.svg"}).exitCode, 0);
  EXPECT_EQ(readText(folder.path() / "plain.svg").find("<polygon"), std::string::npos);

  // The same seed, the same table; another seed, another.
  EXPECT_EQ(respond(folder.path(), {"--tolerance", "R=1%,C=5%", "--runs", "300", "--seed", "1"}).exitCode, 0);
  EXPECT_EQ(readText(folder.path() / "r.csv"), table);
  EXPECT_EQ(respond(folder.path(), {"--tolerance", "R=1%,C=5%", "--runs", "300", "--seed", "2"}).exitCode, 0);
  EXPECT_NE(readText(folder.path() / "r.csv"), table);
}

TEST(ToleranceCli, WithoutToleranceOptionsTheTableIsAsBefore) {
  schematics_test::ScratchFolder folder;
  const auto r = respond(folder.path(), {});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.find("Tolerances"), std::string::npos);
  const std::string table = readText(folder.path() / "r.csv");
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "frequency_hz,ideal_db,circuit_db,ideal_phase_deg,circuit_phase_deg,ideal_group_delay_s");
}

// The design states the figures in its answer and its report, and writes the
// netlist with the Monte-Carlo deck made from it, which ngspice runs as it is.
TEST(ToleranceCli, DesignWritesTheDeckAndStatesTheFiguresInTheReport) {
  schematics_test::ScratchFolder folder;
  const auto r = runProgram(KORVELIN_CLI,
                            {"design", "--type", "chebyshev1", "--class", "bandpass", "--order", "4",
                             "--text", "--netlist-mc", "50", "--tolerance", "C=2%", "--name", "f"},
                            folder.path().string());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string figures = "Tolerances: R 1 %, C 2 %, L 5 %, uniform, 50 runs, seed 1";
  EXPECT_NE(r.out.find(figures), std::string::npos) << r.out;
  EXPECT_NE(readText(folder.path() / "f.txt").find(figures), std::string::npos);
  for (const char* file : {"f.cir", "f-mc.cir"}) {
    EXPECT_TRUE(fs::exists(folder.path() / file)) << file;
    EXPECT_NE(r.out.find((folder.path() / file).string()), std::string::npos) << file;
  }
  const auto spice = runProgram("/usr/bin/ngspice", {"-b", "f-mc.cir"}, folder.path().string());
  ASSERT_EQ(spice.exitCode, 0);
  std::istringstream lines(spice.out);
  int runs = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("\"mc ", 0) == 0 || line.rfind("mc ", 0) == 0) ++runs;
  EXPECT_EQ(runs, 50);
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  const char* answer;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ToleranceCliRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(ToleranceCliRefusal, NamesTheFieldAndWritesNothing) {
  schematics_test::ScratchFolder folder;
  const auto r = respond(folder.path(), GetParam().args);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, std::string(GetParam().answer) + "\n");
  EXPECT_FALSE(fs::exists(folder.path() / "r.csv"));
  // The design refuses the same texts the same way, before any file.
  std::vector<std::string> args = {"design", "--netlist", "--name", "f"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto d = runProgram(KORVELIN_CLI, args, folder.path().string());
  EXPECT_EQ(d.exitCode, 1);
  EXPECT_EQ(d.out, std::string(GetParam().answer) + "\n");
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(ToleranceCli, DeckRunsThatAreNoWholeNumberAreRefused) {
  for (const char* runs : {"0", "100001", "abc", "-5", "2.5"}) {
    schematics_test::ScratchFolder folder;
    const auto d = runProgram(KORVELIN_CLI, {"design", "--text", "--netlist-mc", runs},
                              folder.path().string());
    EXPECT_EQ(d.exitCode, 1) << runs;
    EXPECT_EQ(d.out, "Monte-Carlo deck: \"" + std::string(runs) +
                         "\" is not a whole number of runs from 1 to 100000; write --netlist-mc 1000\n");
    EXPECT_TRUE(fs::is_empty(folder.path())) << runs;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToleranceCliRefusal,
    ::testing::Values(
        BadCase{"negative", {"--tolerance", "R=-1%"}, "Tolerance: \"R=-1%\" is negative; write R=1%,C=5%,L=5%"},
        BadCase{"above_fifty", {"--tolerance", "C=51%"}, "Tolerance: \"C=51%\" is above 50 %; write R=1%,C=5%,L=5%"},
        BadCase{"text", {"--tolerance", "L=five"}, "Tolerance: \"L=five\" is not a number; write R=1%,C=5%,L=5%"},
        BadCase{"zero_runs", {"--runs", "0"}, "Runs: \"0\" is not a whole number from 1 to 100000; write 500"},
        BadCase{"too_many_runs", {"--runs", "100001"}, "Runs: \"100001\" is not a whole number from 1 to 100000; write 500"},
        BadCase{"distribution", {"--distribution", "normal"}, "Distribution: \"normal\" is neither; write uniform or gaussian"},
        BadCase{"seed", {"--seed", "x"}, "Seed: \"x\" is not a whole number of 0 or more; write 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvelin::testing
