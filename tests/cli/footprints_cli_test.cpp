// korvelin-cli with --footprints and --opamp-package: the chosen footprints
// reach both KiCad schematics (none leaves the fields empty), the choices
// are saved with the design, and any other text is a usage error naming the
// option and listing its choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "placed_symbols.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

// Runs the program with the scratch folder as its working directory, so relative names such as "F"
// and "tht.korvelin" are read and written there.
ProgramResult cli(const std::vector<std::string>& args, const fs::path& dir) {
  return runProgram(KORVELIN_CLI, args, dir.string());
}

// The Footprint field of every placed symbol in both files of a run, by
// reference (the two files must agree).
std::map<std::string, std::string> footprintsWritten(const fs::path& dir) {
  // The legacy schematic is read together with its cache library; both names follow from "--name
  // F", which every caller in this file passes along with "--kicad" and "--kicad-sch".
  const auto legacy = kicad::readPlacedLegacy(schematics_test::readFile(dir / "F.sch"),
                                              schematics_test::readFile(dir / "F-cache.lib"));
  const auto sexpr = kicad::readPlacedSexpr(schematics_test::readFile(dir / "F.kicad_sch"));
  std::map<std::string, std::string> byReference, sexprByReference;
  // A placed symbol without a Footprint field makes at() throw, failing the test instead of
  // reading as an empty footprint.
  for (const auto& s : legacy.symbols) byReference[s.reference] = s.fields.at("Footprint");
  for (const auto& s : sexpr.symbols) sexprByReference[s.reference] = s.fields.at("Footprint");
  // EXPECT rather than ASSERT: if the two files disagree, the legacy map is still returned, so the
  // caller's own checks still run and report.
  EXPECT_EQ(byReference, sexprByReference);
  return byReference;
}

// One row of the table: the options appended to the base command and the footprint expected on R1,
// U1 and V1 afterwards.
struct ChoiceCase {
  const char* name;
  std::vector<std::string> options;  // what is given on the command line
  const char* resistor;              // R1's footprint
  const char* opAmp;                 // U1's
  const char* source;                // V1's
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class FootprintsOption : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FootprintsOption, ReachesBothSchematics) {
  schematics_test::ScratchFolder dir;
  // An order-3 lowpass with both KiCad formats under the name F, which is the name
  // footprintsWritten reads back.
  std::vector<std::string> args{"design", "--order", "3", "--kicad", "--kicad-sch", "--name", "F"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const auto r = cli(args, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const auto written = footprintsWritten(dir.path());
  // This must hold before the at() calls below, which would throw on a missing reference.
  ASSERT_TRUE(written.count("R1") && written.count("U1") && written.count("V1"));
  EXPECT_EQ(written.at("R1"), GetParam().resistor);
  EXPECT_EQ(written.at("U1"), GetParam().opAmp);
  EXPECT_EQ(written.at("V1"), GetParam().source);
  for (const auto& [reference, footprint] : written) {
    // References starting with '#' are power symbols; their footprint must stay empty under every
    // choice, not only "none".
    if (reference[0] == '#') {
      EXPECT_EQ(footprint, "") << reference;  // power symbols
    }
  }
}

// The source's connector footprint, which both SMD sizes and THT leave unchanged; only "none"
// clears it.
constexpr const char* kHeader = "Connector_PinHeader_2.54mm:PinHeader_1x02_P2.54mm_Vertical";

INSTANTIATE_TEST_SUITE_P(
    Choices, FootprintsOption,
    ::testing::Values(
        ChoiceCase{"Default", {}, "Resistor_SMD:R_0805_2012Metric",
                   "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm", kHeader},
        ChoiceCase{"Smd0603", {"--footprints", "SMD 0603"}, "Resistor_SMD:R_0603_1608Metric",
                   "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm", kHeader},
        ChoiceCase{"ThroughHole",
                   {"--footprints", "THT"},
                   "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal",
                   "Package_DIP:DIP-8_W7.62mm",
                   kHeader},
        ChoiceCase{"None", {"--footprints", "none"}, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One unknown text for one option, and the list of choices the error message must contain.
struct UnknownCase {
  const char* name;
  const char* option;
  const char* text;
  const char* list;  // the choices the error lists
};

void PrintTo(const UnknownCase& c, std::ostream* os) { *os << c.name; }

class UnknownChoice : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownChoice, IsAUsageErrorNamingTheOption) {
  schematics_test::ScratchFolder dir;
  const auto r = cli({"design", "--kicad", "--out", dir.str(), GetParam().option, GetParam().text},
                     dir.path());
  // Exit code 2 marks a usage error, which is distinct from the engine's refusals, which exit with
  // 1.
  EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
  EXPECT_NE(r.err.find(GetParam().option), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().list), std::string::npos) << r.err;
  // Nothing on standard output and an empty folder show the bad choice is rejected before any
  // design is made or any file written.
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The error must print the choices exactly in this order and spelling, separated by '|'.
constexpr const char* kFootprintList = "none|SMD 0603|SMD 0805|SMD 1206|THT";

INSTANTIATE_TEST_SUITE_P(
    Texts, UnknownChoice,
    ::testing::Values(UnknownCase{"SizeWithoutSpace", "--footprints", "SMD0805", kFootprintList},
                      UnknownCase{"LowerCase", "--footprints", "tht", kFootprintList},
                      UnknownCase{"OtherSize", "--footprints", "SMD 0402", kFootprintList},
                      UnknownCase{"Empty", "--footprints", "", kFootprintList},
                      UnknownCase{"NotUtf8", "--footprints", "\xff\xfe", kFootprintList},
                      UnknownCase{"PackageCount", "--opamp-package", "2", "single|dual"},
                      UnknownCase{"PackageQuad", "--opamp-package", "quad", "single|dual"}),
    [](const auto& info) { return std::string(info.param.name); });

// Saved with the design and read back from it; the defaults are not written,
// so that a design that does not change them is saved as before.
TEST(CliFootprints, TheChoicesAreSavedWithTheDesign) {
  schematics_test::ScratchFolder dir;
  // Every run uses the same name and folder, so each one overwrites F.sch, F-cache.lib and
  // F.kicad_sch, and footprintsWritten sees only the latest run.
  const auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args{"design", "--order", "3", "--kicad", "--kicad-sch", "--name", "F"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = cli(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  };
  run({"--save", "default.korvelin"});
  const std::string defaults = schematics_test::readFile(dir.path() / "default.korvelin");
  // With no choice given, neither key appears in the saved file at all.
  EXPECT_EQ(defaults.find("\"footprints\""), std::string::npos) << defaults;
  EXPECT_EQ(defaults.find("\"opamp_package\""), std::string::npos) << defaults;
  run({"--footprints", "THT", "--opamp-package", "dual", "--save", "tht.korvelin"});
  const std::string tht = schematics_test::readFile(dir.path() / "tht.korvelin");
  EXPECT_NE(tht.find("\"footprints\": \"THT\""), std::string::npos) << tht;
  EXPECT_NE(tht.find("\"opamp_package\": \"dual\""), std::string::npos) << tht;
  // Loading alone restores the saved THT choice: U1 gets the DIP-8 footprint with no footprint
  // option given.
  run({"--load", "tht.korvelin"});
  EXPECT_EQ(footprintsWritten(dir.path()).at("U1"), "Package_DIP:DIP-8_W7.62mm");
  // An option given after --load overrides the loaded file's choice, here clearing every
  // footprint.
  run({"--load", "tht.korvelin", "--footprints", "none"});
  EXPECT_EQ(footprintsWritten(dir.path()).at("U1"), "");
}

}  // namespace
}  // namespace korvelin::testing
