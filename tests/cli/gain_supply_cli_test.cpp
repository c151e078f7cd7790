// --gain, --supply and --vsupply on the commands that design: a bad text is
// refused by its field with nothing written, the report states each stage's
// gain and the single supply's reference, and a 20 dB single-supply design
// writes every file, its netlist simulating 20 dB above the ideal response.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "ngspice_print.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

struct RefusedOption {
  const char* name;
  std::vector<std::string> args;  // after the command
  std::string answer;             // the whole answer, one line
};

void PrintTo(const RefusedOption& c, std::ostream* os) {
  *os << c.name << ":";
  for (const auto& a : c.args) *os << " " << a;
}

const std::string kGainExample = "; write decibels from -20 to 40 such as 6 or 20";
const std::string kVoltageExample = "; write volts such as 5 or 3.3";

class RefusedGainOrSupply : public ::testing::TestWithParam<RefusedOption> {};

// The design with every output chosen and the response with its table: the
// same refusal, exit code 1, and the folder as it was.
TEST_P(RefusedGainOrSupply, NamesTheFieldAndWritesNothing) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  std::vector<std::string> design = {"design"};
  design.insert(design.end(), c.args.begin(), c.args.end());
  design.insert(design.end(), {"--kicad", "--kicad-sch", "--ltspice", "--netlist", "--text", "--bom"});
  std::vector<std::string> response = {"response", "--csv", "r.csv"};
  response.insert(response.end(), c.args.begin(), c.args.end());
  for (const auto& args : {design, response}) {
    const auto r = runProgram(KORVELIN_CLI, args, folder.str());
    EXPECT_EQ(r.exitCode, 1) << args[0] << ": " << r.out << r.err;
    EXPECT_EQ(r.out, c.answer + "\n") << args[0];
    EXPECT_TRUE(fs::is_empty(folder.path())) << args[0] << " wrote a file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedGainOrSupply,
    ::testing::Values(
        RefusedOption{"GainAboveRange", {"--gain", "50"},
                      "Pass-band gain: \"50\" lies outside -20 to +40 dB" + kGainExample},
        RefusedOption{"GainBelowRange", {"--gain=-21"},
                      "Pass-band gain: \"-21\" lies outside -20 to +40 dB" + kGainExample},
        RefusedOption{"GainWord", {"--gain", "abc"},
                      "Pass-band gain: \"abc\" is not a number" + kGainExample},
        RefusedOption{"GainOfALadder", {"--topology", "lumped", "--gain", "6"},
                      "Pass-band gain: \"6\" cannot be had from a passive LC ladder, whose pass "
                      "band lies at 0 dB; write 0 or choose an active topology"},
        RefusedOption{"VoltageZero", {"--supply", "single", "--vsupply", "0"},
                      "Supply voltage: \"0\" must be above 0 and at most 36 V" + kVoltageExample},
        RefusedOption{"VoltageNegative", {"--supply", "single", "--vsupply=-5"},
                      "Supply voltage: \"-5\" must be above 0 and at most 36 V" + kVoltageExample},
        RefusedOption{"VoltageAboveLimit", {"--supply", "single", "--vsupply", "40"},
                      "Supply voltage: \"40\" must be above 0 and at most 36 V" + kVoltageExample},
        RefusedOption{"VoltageWord", {"--supply", "single", "--vsupply", "x"},
                      "Supply voltage: \"x\" is not a number" + kVoltageExample}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown supply is a usage error: the option and the names it takes
// are stated, nothing is designed or written.
TEST(GainSupplyCli, AnUnknownSupplyIsAUsageError) {
  schematics_test::ScratchFolder folder;
  for (const std::vector<std::string> args :
       {std::vector<std::string>{"design", "--supply", "triple", "--text"},
        std::vector<std::string>{"response", "--supply", "triple", "--csv", "r.csv"}}) {
    const auto r = runProgram(KORVELIN_CLI, args, folder.str());
    const std::string& command = args[0];
    EXPECT_EQ(r.exitCode, 2) << command << ": " << r.out << r.err;
    EXPECT_NE(r.err.find("--supply"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("triple"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("dual|single"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(folder.path())) << command;
  }
}

// The voltage's range matters only to a single supply; a ladder takes
// 0 dB, however written.
TEST(GainSupplyCli, RangesApplyWhereTheValuesAreUsed) {
  schematics_test::ScratchFolder folder;
  for (const std::vector<std::string> args :
       {std::vector<std::string>{"design", "--vsupply", "40", "--text"},
        std::vector<std::string>{"design", "--topology", "lumped", "--gain", "0.0", "--text"},
        std::vector<std::string>{"design", "--topology", "lumped", "--supply", "single", "--text"}}) {
    const auto r = runProgram(KORVELIN_CLI, args, folder.str());
    EXPECT_EQ(r.exitCode, 0) << args[1] << " " << args[2] << ": " << r.out << r.err;
  }
}

// The report's stage gains in its order, in dB: "...: gain 3.162 (10.00 dB)".
std::vector<double> stageGains(const std::string& report) {
  static const std::regex line(R"(: gain [0-9.e+-]+ \((-?[0-9]+\.[0-9]+) dB\))");
  std::vector<double> gains;
  for (auto it = std::sregex_iterator(report.begin(), report.end(), line); it != std::sregex_iterator(); ++it)
    gains.push_back(std::stod((*it)[1].str()));
  return gains;
}

double sum(const std::vector<double>& values) {
  double total = 0;
  for (double v : values) total += v;
  return total;
}

// The report of a design with gain lists every stage, their gains adding
// up to the pass-band gain; a single supply's report states the supply and
// its reference.
struct ReportCase {
  const char* name;
  std::vector<std::string> args;  // after "design"
  double gainDb;
  std::size_t stages;
  std::vector<std::string> lines;  // phrases the report holds
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const auto& a : c.args) *os << " " << a;
}

class GainSupplyReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(GainSupplyReport, StatesEachStagesGainAndTheSupply) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  std::vector<std::string> args = {"design", "--text", "--name", "f"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const auto r = runProgram(KORVELIN_CLI, args, folder.str());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string report = schematics_test::readFile(folder.path() / "f.txt");
  const auto gains = stageGains(report);
  EXPECT_EQ(gains.size(), c.stages) << report;
  EXPECT_NEAR(sum(gains), c.gainDb, 0.015 * static_cast<double>(c.stages)) << report;
  for (const auto& phrase : c.lines) EXPECT_NE(report.find(phrase), std::string::npos) << phrase << "\n" << report;
  const bool single = std::find(c.args.begin(), c.args.end(), "single") != c.args.end();
  EXPECT_EQ(report.find("Supply: single") != std::string::npos, single) << report;
  EXPECT_EQ(report.find("Reference: RR1 and RR2") != std::string::npos, single) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GainSupplyReport,
    ::testing::Values(
        ReportCase{"TwentyDecibelsOnASingleSupply",
                   {"--order", "4", "--fc", "10k", "--gain", "20", "--supply", "single", "--vsupply", "3.3"},
                   20, 2,
                   {"Pass-band gain: 20 dB (10 V/V)", "Supply: single 3.3", "VREF = 1.65"}},
        ReportCase{"FortyOverThreeStagesOnTheDualSupply",
                   {"--order", "5", "--gain", "40"}, 40, 3, {"Pass-band gain: 40 dB (100 V/V)"}},
        ReportCase{"ALossInTheFirstStage",
                   {"--order", "4", "--class", "highpass", "--gain=-6"}, -6, 2,
                   {"Pass-band gain: -6 dB", "a loss: in the first stage"}},
        ReportCase{"MultipleFeedbackOnTwelveVolts",
                   {"--order", "4", "--topology", "mfb", "--gain", "12", "--supply", "single", "--vsupply", "12"},
                   12, 2, {"Supply: single 12", "VREF = 6"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A Butterworth lowpass of order 4 at 10 kHz with 20 dB: 10 / sqrt(1 + (f/fc)^8).
double idealDb(double hz) { return 20 - 10 * std::log10(1 + std::pow(hz / 10e3, 8)); }

// The command the feature is done by: every file written and named, the
// netlist simulated as written lies on the ideal 20 dB response over the
// pass band and the transition (the coupling capacitors' corners lie far
// below the lowest pass-band frequency, a decade below the cutoff).
TEST(GainSupplyCli, ATwentyDecibelSingleSupplyDesignWritesEveryFile) {
  schematics_test::ScratchFolder folder;
  const auto r = runProgram(KORVELIN_CLI,
                            {"design", "--type", "butterworth", "--order", "4", "--fc", "10k", "--gain",
                             "20", "--supply", "single", "--vsupply", "3.3", "--kicad", "--ltspice",
                             "--netlist", "--text"},
                            folder.str());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  for (const char* name : {"MyFilter.sch", "MyFilter.asc", "MyFilter.cir", "MyFilter.txt"}) {
    const fs::path file = folder.path() / name;
    ASSERT_TRUE(fs::exists(file)) << name;
    EXPECT_GT(fs::file_size(file), 0u) << name;
    EXPECT_NE(r.out.find(file.string()), std::string::npos) << name << "\n" << r.out;
  }
  const auto spice = runProgram("/usr/bin/ngspice", {"-b", "MyFilter.cir"}, folder.str());
  ASSERT_EQ(spice.exitCode, 0) << spice.out << spice.err;
  const PrintedTable table = readPrintedTable(spice.out);
  ASSERT_GT(table.hz.size(), 20u) << spice.out;
  int compared = 0;
  for (std::size_t i = 0; i < table.hz.size(); ++i) {
    const double hz = table.hz[i];
    if (hz < 1e3 || idealDb(hz) < -20) continue;
    EXPECT_NEAR(table.dB[i], idealDb(hz), 0.1) << hz << " Hz";
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace korvelin::testing
