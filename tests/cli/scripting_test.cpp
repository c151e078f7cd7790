// korvelin-cli in scripts: one exit-code rule for every subcommand, design
// files that reproduce their design, the files written listed on standard
// output, the engine's dumps only when asked for, and output folders made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& name) {
  const auto dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct ExitCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::function<void(const ProgramResult&)> also;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

// 0 when every asked file is written or the estimate answers (warnings on
// standard error), 1 when the request is refused or a file fails, 2 for a
// usage error.
TEST_P(ExitCodes, FollowOneRule) {
  // A folder of its own: ctest runs the cases side by side.
  const auto dir = freshFolder(std::string("cli_exit_codes_") + GetParam().name);
  { std::ofstream(dir / "plain_file") << "x"; }
  const auto r = runProgram(KORVELIN_CLI, GetParam().args, dir.string());
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
  if (GetParam().also) GetParam().also(r);
}

void startsWithSuccess(const ProgramResult& r) { EXPECT_TRUE(r.out.starts_with("Success\n")) << r.out; }

INSTANTIATE_TEST_SUITE_P(
    EverySubcommand, ExitCodes,
    ::testing::Values(
        ExitCase{"DesignWritten", {"design", "--text"}, 0, startsWithSuccess},
        ExitCase{"DesignWrittenWithWarnings",
                 {"design", "--type", "chebyshev1", "--ripple", "3", "--order", "12", "--text"}, 0,
                 [](const ProgramResult& r) {
                   startsWithSuccess(r);
                   EXPECT_NE(r.err.find("[Warning]"), std::string::npos) << r.err;
                   EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
                 }},
        ExitCase{"DesignRefused", {"design", "--order", "0", "--text"}, 1, {}},
        ExitCase{"DesignWithoutFormat", {"design"}, 1, {}},
        ExitCase{"DesignFolderUnderAFile", {"design", "--text", "--out", "plain_file/out"}, 1,
                 [](const ProgramResult& r) {
                   EXPECT_TRUE(r.out.starts_with("Could not create the output folder plain_file/out: "))
                       << r.out;
                 }},
        ExitCase{"DesignBrokenFile", {"design", "--load", "plain_file", "--text"}, 1,
                 [](const ProgramResult& r) {
                   EXPECT_EQ(r.out, "The design file is not valid JSON (line 1, column 1).\n");
                 }},
        ExitCase{"DesignUsage", {"design", "--frobnicate"}, 2, {}},
        ExitCase{"ResponseTable", {"response", "--points", "5"}, 0, {}},
        ExitCase{"ResponseRefused", {"response", "--order", "0"}, 1, {}},
        ExitCase{"ResponseUsage", {"response", "--points", "0"}, 2, {}},
        ExitCase{"OrderAnswered", {"order"}, 0, {}},
        ExitCase{"OrderRefused", {"order", "--att", "abc"}, 1, {}},
        ExitCase{"OrderUsage", {"order", "--order", "3"}, 2, {}},
        ExitCase{"AttenuationAnswered", {"attenuation"}, 0, {}},
        ExitCase{"AttenuationRefused", {"attenuation", "--order", "0"}, 1, {}},
        ExitCase{"AttenuationUsage", {"attenuation", "--type", "chebyshev3"}, 2, {}},
        ExitCase{"NoSubcommand", {}, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The schematic stamps its parts with a count of its process; it is the same
// in every fresh process.
TEST(DesignFiles, SavedAndLoadedGiveTheSameFilesAndOptionsOverride) {
  const auto dir = freshFolder("cli_design_files");
  const std::vector<std::string> formats = {"--kicad", "--kicad-sch", "--ltspice", "--netlist", "--text"};
  std::vector<std::string> save = {"design", "--class", "bandstop", "--type", "elliptic", "--order", "6",
                                   "--lower", "1k", "--upper", "4k", "--series", "E24", "--band-form", "halves",
                                   "--out", "first", "--save", "bs.korvelin"};
  save.insert(save.end(), formats.begin(), formats.end());
  ASSERT_EQ(runProgram(KORVELIN_CLI, save, dir.string()).exitCode, 0);
  const auto again = runProgram(KORVELIN_CLI, {"design", "--load", "bs.korvelin", "--out", "second"},
                                dir.string());
  ASSERT_EQ(again.exitCode, 0) << again.out;
  std::size_t compared = 0;
  for (const auto& entry : fs::directory_iterator(dir / "first")) {
    const auto name = entry.path().filename();
    std::string first = schematics_test::readFile(entry.path()), second = schematics_test::readFile(dir / "second" / name);
    // The schematics name the op-amp model by its folder.
    first = std::regex_replace(first, std::regex("first"), "second");
    EXPECT_EQ(first, second) << name;
    ++compared;
  }
  EXPECT_EQ(compared, 7u);

  const auto changed = runProgram(KORVELIN_CLI, {"design", "--load=bs.korvelin", "--order", "4",
                                                 "--out", "third"}, dir.string());
  ASSERT_EQ(changed.exitCode, 0) << changed.out;
  EXPECT_NE(schematics_test::readFile(dir / "third/MyFilter.txt").find("Filterorder: 4\n"), std::string::npos);
}

TEST(Answer, ListsTheFilesAndMakesTheFolder) {
  const auto dir = freshFolder("cli_listing");
  const auto r = runProgram(KORVELIN_CLI, {"design", "--netlist", "--text", "--out", "a/b"}, dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const auto folder = (dir / "a/b").string();
  EXPECT_TRUE(r.out.ends_with("Created the output folder " + folder + "\n" + folder + "/MyFilter.txt\n" +
                              folder + "/MyFilter.cir\n"))
      << r.out;
  // A refused design leaves no folder behind.
  const auto refused = runProgram(KORVELIN_CLI, {"design", "--order", "0", "--text", "--out", "c/d"},
                                  dir.string());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir / "c"));
}

TEST(Answer, DumpsOnlyWhenVerbose) {
  const auto dir = freshFolder("cli_verbose");
  const auto quiet = runProgram(KORVELIN_CLI, {"design", "--text"}, dir.string());
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out.find("[["), std::string::npos);
  const auto verbose = runProgram(KORVELIN_CLI, {"design", "--text", "--verbose"}, dir.string());
  EXPECT_NE(verbose.err.find("[[0, 10.0k"), std::string::npos) << verbose.err;
  EXPECT_EQ(verbose.out, quiet.out);
}

}  // namespace
}  // namespace korvelin::testing
