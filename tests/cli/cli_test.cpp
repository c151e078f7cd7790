// korvelin-cli as a script uses it: answers on standard output, exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

ProgramResult cli(const std::vector<std::string>& args) {
  return runProgram(KORVELIN_CLI, args, ::testing::TempDir());
}

TEST(Cli, RefusesOrderZero) {
  const auto r = cli({"design", "--order", "0", "--kicad"});
  EXPECT_EQ(r.out, "Filter order: must be at least 1; write a whole number such as 4\n");
  EXPECT_EQ(r.exitCode, 1);
}

TEST(Cli, RefusesARequestWithoutFormat) {
  const auto r = cli({"design"});
  EXPECT_EQ(r.out,
            "Please choose an output format: KiCAD, KiCad 6+, LTspice, Textfile, SPICE netlist or "
            "Bill of materials\n");
  EXPECT_EQ(r.exitCode, 1);
}

TEST(Cli, ChoicesAcceptNamesAndShortCodes) {
  // An odd band-pass of halves is refused by its own message: the class (and
  // the band form) reached the engine.
  for (const char* name : {"bandpass", "bp", "BandPass"}) {
    const auto r = cli({"design", "--class", name, "--order", "3", "--band-form", "halves", "--text"});
    EXPECT_EQ(r.out,
              "Sorry, a band-pass filter of lowpass and highpass halves takes even orders only: "
              "choose the band realisation \"sections\" or \"auto\" for an odd order\n")
        << name;
    EXPECT_EQ(r.exitCode, 1);
  }
  const auto r = cli({"design", "--class", "bs", "--order", "5", "--band-form", "halves", "--ltspice"});
  EXPECT_EQ(r.out,
            "Sorry, a band-stop filter of lowpass and highpass halves takes even orders only: "
            "choose the band realisation \"sections\" or \"auto\" for an odd order\n");
}

TEST(Cli, FieldTextsReachTheEngineAsTyped) {
  auto r = cli({"design", "--fc", "1,5k", "--kicad"});
  EXPECT_EQ(r.out, "Cutoff frequency: \"1,5k\" is not a number; write 1.5k, 4n7 or 1e3\n");
  // Scientific notation means what it says: "1E3" is a thousand, not 1.3 exa.
  EXPECT_EQ(cli({"order", "--fc", "1E3", "--fs", "1E4"}).out,
            cli({"order", "--fc", "1k", "--fs", "10k"}).out);
  r = cli({"design", "--lower", "2k", "--upper", "1k", "--kicad"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("corner"), std::string::npos);
  r = cli({"design", "--order=-2", "--text"});
  EXPECT_EQ(r.out, "Filter order: must be at least 1; write a whole number such as 4\n");
}

// The engine's refusals reach the command line word for word: the field
// as the window labels it, what is wrong, and how to write it.
struct CliRefusal {
  const char* name;
  std::vector<std::string> args;
  std::string out;
};

void PrintTo(const CliRefusal& c, std::ostream* os) {
  *os << c.name << ":";
  for (const auto& a : c.args) *os << ' ' << a;
}

class CliRefusals : public ::testing::TestWithParam<CliRefusal> {};

TEST_P(CliRefusals, NameTheFieldAndShowHowToWriteIt) {
  const auto r = cli(GetParam().args);
  EXPECT_EQ(r.out, GetParam().out + "\n");
  EXPECT_EQ(r.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliRefusals,
    ::testing::Values(
        CliRefusal{"unit_in_cutoff", {"design", "--fc", "1kHz", "--kicad"},
                   "Cutoff frequency: \"1kHz\" is not a number; write 1.5k, 4n7 or 1e3"},
        CliRefusal{"empty_stop_frequency", {"design", "--fs", "", "--kicad"},
                   "Stop-band frequency: empty; write 1.5k, 4n7 or 1e3"},
        CliRefusal{"word_as_order", {"design", "--order", "abc", "--kicad"},
                   "Filter order: \"abc\" is not a number; write a whole number such as 4"},
        CliRefusal{"negative_resistor", {"design", "--resistor", "-10k", "--kicad"},
                   "Resistor value: must be a positive, finite number; write 10k, 4k7 or 1e4"},
        CliRefusal{"estimate_reads_alike", {"order", "--fc", "1,5k"},
                   "Cutoff frequency: \"1,5k\" is not a number; write 1.5k, 4n7 or 1e3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, UsageErrorsExitWithTwo) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {},
           {"design", "--class", "notch"},
           {"design", "--type", "chebyshev3"},
           {"design", "--unknown"},
           {"frobnicate"},
           {"order", "--topology", "sk"}}) {
    const auto r = cli(args);
    EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
  }
}

TEST(Cli, HelpListsEveryOption) {
  const auto r = cli({"design", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--order", "--fc", "--fs", "--att", "--ripple", "--resistor",
                             "--lower", "--upper", "--impedance", "--name", "--out", "--class",
                             "--type", "--topology", "--bessel", "--kicad", "--ltspice", "--text",
                             "--bom", "--gbw", "--aol"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(Cli, AnyTextInAnyFieldGetsAnAnswer) {
  const std::vector<std::string> texts = {"",     " ",    "inf",  "nan", "1e999",
                                          "-0",   std::string(10000, '9'), "\xff\xfe",
                                          "1k5k", "-1e999"};
  for (const char* field : {"--order", "--fc", "--fs", "--att", "--ripple", "--resistor",
                            "--lower", "--upper", "--impedance", "--gbw", "--aol"}) {
    for (const auto& text : texts) {
      const auto r = cli({"design", std::string(field) + "=" + text, "--text"});
      EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << field << " " << text.substr(0, 20);
      EXPECT_FALSE(r.out.empty()) << field;
    }
  }
}

TEST(Cli, AnyTextInAnyEstimateFieldGetsAnAnswer) {
  const std::vector<std::string> texts = {" ", "inf", "nan", "1e999", "-0", "-1e999",
                                          std::string(400, '9'), "\xff\xfe", "1k5k"};
  for (const char* command : {"order", "attenuation"}) {
    for (const char* field : {"--order", "--fc", "--fs", "--att", "--ripple", "--lower",
                              "--upper"}) {
      if (std::string(command) == "order" && std::string(field) == "--order") continue;
      for (const auto& text : texts) {
        for (const char* type : {"chebyshev1", "elliptic"}) {
          const auto r = cli({command, "--type", type, std::string(field) + "=" + text});
          EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1)
              << command << " " << field << " " << text.substr(0, 20);
          EXPECT_FALSE(r.out.empty()) << command << " " << field;
          // No number comes out as "nan"; a refusal may quote the "nan" typed.
          std::string out = r.out;
          if (const auto quoted = out.find("\"nan\""); quoted != std::string::npos) out.erase(quoted, 5);
          EXPECT_EQ(out.find("nan"), std::string::npos) << r.out;
        }
      }
    }
  }
}

namespace fs = std::filesystem;

// A copy of the program with its data beside it, in a folder of its own.
fs::path unpackedCopy(const std::string& name) {
  const auto dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(KORVELIN_CLI, dir / "korvelin-cli");
  fs::copy(fs::path(KORVELIN_CLI).parent_path() / "media", dir / "media", fs::copy_options::recursive);
  return dir;
}

// The log's place is the program's own: neither the name it was started
// under nor a link it was started through moves it, and a link at the log's
// place is replaced, not written through.
TEST(Cli, LogsBesideItsOwnExecutableOnly) {
  const auto dir = unpackedCopy("cli_log_case");
  const auto elsewhere = fs::path(::testing::TempDir()) / "cli_log_elsewhere";
  fs::remove_all(elsewhere);
  fs::create_directories(elsewhere);
  fs::create_symlink(dir / "korvelin-cli", elsewhere / "link-to-cli");
  { std::ofstream(elsewhere / "victim") << "not yours"; }
  fs::create_symlink(elsewhere / "victim", dir / "korvelin-cli.log");

  runProgram((dir / "korvelin-cli").string(), {"design", "--order", "abc", "--text"}, {},
             (elsewhere / "evil").string());
  runProgram((elsewhere / "link-to-cli").string(), {"design", "--order", "abc", "--text"});
  EXPECT_FALSE(fs::is_symlink(dir / "korvelin-cli.log"));
  const std::string log = schematics_test::readFile(dir / "korvelin-cli.log");
  // The unreadable order is refused; its conversion leaves one record a run.
  std::size_t runs = 0;
  for (auto at = log.find("cEEn failed"); at != std::string::npos; at = log.find("cEEn failed", at + 1))
    ++runs;
  EXPECT_EQ(runs, 2u) << log;
  EXPECT_EQ(schematics_test::readFile(elsewhere / "victim"), "not yours");
  EXPECT_FALSE(fs::exists(elsewhere / "evil.log"));
  EXPECT_FALSE(fs::exists(elsewhere / "link-to-cli.log"));
}

TEST(Cli, UnwritableLogStillAnswers) {
  // A folder at the log's place can never be opened as the log, not even by root.
  const auto dir = unpackedCopy("cli_log_blocked");
  fs::create_directories(dir / "korvelin-cli.log");
  const auto r = runProgram((dir / "korvelin-cli").string(), {"design", "--order", "abc", "--kicad"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(r.out.empty());
  EXPECT_NE(r.err.find("logging to standard error"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("CRITICAL:root:"), std::string::npos) << r.err;
}

// The response files go through the same writer as the schematics.
TEST(Cli, ResponseFilesReplaceALinkAtTheirPlace) {
  const auto dir = fs::path(::testing::TempDir()) / "cli_response_link";
  fs::remove_all(dir);
  fs::create_directories(dir / "elsewhere");
  { std::ofstream(dir / "elsewhere/victim") << "not yours"; }
  fs::create_symlink(dir / "elsewhere/victim", dir / "out.csv");
  fs::create_symlink(dir / "elsewhere/absent.svg", dir / "out.svg");
  const auto r = runProgram(KORVELIN_CLI, {"response", "--csv", "out.csv", "--svg", "out.svg"},
                            dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(schematics_test::readFile(dir / "elsewhere/victim"), "not yours");
  EXPECT_FALSE(fs::exists(dir / "elsewhere/absent.svg"));
  EXPECT_FALSE(fs::is_symlink(dir / "out.csv"));
  EXPECT_TRUE(schematics_test::readFile(dir / "out.csv").starts_with("frequency")) << schematics_test::readFile(dir / "out.csv").substr(0, 80);
  EXPECT_NE(schematics_test::readFile(dir / "out.svg").find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace korvelin::testing

namespace korvelin::testing {
namespace {

TEST(CliEstimates, OrderAndAttenuationPrintTheirResult) {
  auto r = cli({"order"});
  EXPECT_EQ(r.out, "3\n");
  EXPECT_EQ(r.exitCode, 0);
  r = cli({"order", "--type", "elliptic"});
  EXPECT_EQ(r.out, "3\n");
  r = cli({"attenuation", "--type", "chebyshev1", "--class", "highpass", "--fs", "1k"});
  EXPECT_EQ(r.out, "0\n");  // at the cutoff: an even order's pass band starts at its ripple's bottom
  EXPECT_EQ(r.exitCode, 0);
}

// The two estimates agree: order 4 reaches 80 dB a decade above the cutoff,
// so 81 dB takes order 5.
TEST(CliEstimates, AttenuationAndOrderAgree) {
  EXPECT_EQ(cli({"attenuation", "--order", "4", "--fc", "1k", "--fs", "10k"}).out, "80\n");
  EXPECT_EQ(cli({"order", "--att", "81", "--fc", "1k", "--fs", "10k"}).out, "5\n");
  EXPECT_EQ(cli({"order", "--att", "80", "--fc", "1k", "--fs", "10k"}).out, "4\n");
}

TEST(CliEstimates, BesselNormalisationAndAttenuationReachTheEstimates) {
  const auto delay = cli({"order", "--type", "bessel", "--bessel", "delay", "--att", "60", "--fc",
                          "1k", "--fs", "10k"});
  EXPECT_EQ(delay.exitCode, 1);
  EXPECT_EQ(delay.out,
            "No order up to 100 reaches 60 dB at the stop-band frequency: the most this filter "
            "reaches there is 41 dB, with order 5.\n");
  EXPECT_EQ(cli({"order", "--type", "bessel", "--att", "60"}).out, "3\n");  // phase
  EXPECT_EQ(cli({"attenuation", "--type", "bessel", "--bessel", "delay"}).out, "30\n");
  EXPECT_EQ(cli({"attenuation", "--type", "bessel"}).out, "40\n");
  EXPECT_EQ(cli({"attenuation", "--type", "chebyshev2", "--order", "4", "--att", "40"}).out,
            "43\n");
  const auto help = cli({"attenuation", "--help"});
  for (const char* option : {"--att", "--bessel", "--order"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(CliEstimates, RefusalsExitWithOne) {
  auto r = cli({"order", "--class", "bandstop"});
  EXPECT_EQ(r.out,
            "Please set the stop band frequency somewhere in between the lower and the upper "
            "corner frequency.\n");
  EXPECT_EQ(r.exitCode, 1);
  r = cli({"attenuation", "--order", "101"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Sorry, orders above 100 are not supported: the order must lie between 1 and 100\n");
  for (const char* order : {"0", "2.5", "-3"}) {
    r = cli({"attenuation", "--order", order});
    EXPECT_EQ(r.exitCode, 1) << order;
    EXPECT_NE(r.out.find("order"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace korvelin::testing

namespace korvelin::testing {
namespace {

TEST(CliDesign, DefaultTextReportIsTheWorkedExample) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "cli_report";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto r = cli({"design", "--text", "--out", dir.string()});
  // The answer names the gain-bandwidth product the op-amp needs, then the file written.
  EXPECT_EQ(r.out, "Success\nLargest gain-bandwidth product needed: 70.7 kHz (Stage 1)\n" +
                       (dir / "MyFilter.txt").string() + "\n");
  EXPECT_EQ(r.exitCode, 0);
  std::ifstream in(dir / "MyFilter.txt", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(report,
            "This Filter was created using Korvelin\nFilterorder: 2\nFiltertype: Butterworth\n"
            "Filterclass: Lowpass\nFiltertopology: Sallen-Key\nCutoff frequency [Hz]: 1.0k\n"
            "Resistor value [Ohm]: 10.0k\nSeries: exact\nUnits:\nC's: [F]\nR's: [Ohm]\n"
            "L's: [Henry]\n\n\nStage 1\nQ =0.7071067811865474\nR1 = 10.0k\nR2 = 10.0k\n"
            "C1 = 11.2539n\nC2 = 22.5079n\n\nOp-amp needs (gain-bandwidth product at least "
            "100 x noise gain x f0 x Q; slew rate for a 10 V peak at 1 kHz: 0.0628 V/us):\n"
            "Stage 1: gain-bandwidth product 70.7 kHz, slew rate 0.0628 V/us\n"
            "Largest gain-bandwidth product needed: 70.7 kHz (Stage 1)\n"
            // An equal-resistor unity-gain Sallen-Key stage: f0 = 1 / sqrt(R1 R2 C1 C2)
            // moves by -1/2 with every part, Q = sqrt(R1 R2 C1 C2) / (C1 (R1 + R2)) by
            // -1/2 with C1 and +1/2 with C2, by 1/2 - R1 / (R1 + R2) = 0 with R1 and R2.
            "Sensitivities, S = d ln y / d ln x (ideal op-amp), the largest of each stage:\n"
            "Stage 1 (Sallen-Key lowpass): f0 -0.50 to R1, Q -0.50 to C1\n"
            "Most sensitive part: R1 of stage 1 (S of f0 = -0.50)\n");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 27);
}

// The bill of materials is an output format of its own: chosen alone it is
// the one file written, under the design's name with "-bom.csv".
TEST(CliDesign, BomAloneWritesTheBillOfMaterials) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "cli_bom";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto r = cli({"design", "--bom", "--name", "Parts", "--out", dir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    written.push_back(entry.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"Parts-bom.csv"});
  std::ifstream in(dir / "Parts-bom.csv", std::ios::binary);
  const std::string bom((std::istreambuf_iterator<char>(in)), {});
  // The default design: a Sallen-Key lowpass of four parts and its op-amp.
  EXPECT_EQ(bom,
            "designator,value,series,kind,stage,footprint\r\n"
            "R1,10.0k,exact,resistor,1,Resistor_SMD:R_0805_2012Metric\r\n"
            "R2,10.0k,exact,resistor,1,Resistor_SMD:R_0805_2012Metric\r\n"
            "C1,11.2539n,exact,capacitor,1,Capacitor_SMD:C_0805_2012Metric\r\n"
            "C2,22.5079n,exact,capacitor,1,Capacitor_SMD:C_0805_2012Metric\r\n"
            "U1,idealOpAmp,,op-amp,1,Package_SO:SOIC-8_3.9x4.9mm_P1.27mm\r\n");
}

}  // namespace
}  // namespace korvelin::testing
