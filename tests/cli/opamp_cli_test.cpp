// --gbw and --aol on the commands that design: the texts reach the engine as
// typed, a refusal names the field and leaves the output folder as it was,
// and a design for a real op-amp writes its model; design files carry the
// op-amp and the options override it.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

struct OpAmpArgs {
  const char* name;
  std::vector<std::string> args;  // after the command; a design adds its outputs and folder
  int exitCode;
  const char* says;       // a phrase of the answer
  const char* modelFile;  // the op-amp model a design writes; nullptr: none
};

void PrintTo(const OpAmpArgs& c, std::ostream* os) {
  *os << c.name << ":";
  for (const auto& a : c.args) *os << " " << a;
}

class OpAmpOptions : public ::testing::TestWithParam<OpAmpArgs> {};

TEST_P(OpAmpOptions, ReachTheEngineAsTyped) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  std::vector<std::string> args = c.args;
  const bool design = args.front() == "design";
  if (design) args.insert(args.end(), {"--kicad", "--netlist", "--out", folder.str()});
  const auto r = runProgram(KORVELIN_CLI, args, folder.str());
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
  EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  if (c.exitCode != 0) {
    EXPECT_TRUE(fs::is_empty(folder.path())) << "a refused design wrote a file";
  }
  if (c.modelFile) {
    EXPECT_NE(r.out.find((folder.path() / c.modelFile).string() + "\n"), std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(folder.path() / c.modelFile));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OpAmpOptions,
    ::testing::Values(
        OpAmpArgs{"design_gbw_word", {"design", "--gbw", "fast"}, 1, "op-amp gain-bandwidth", nullptr},
        OpAmpArgs{"design_gbw_negative", {"design", "--gbw=-1Meg"}, 1, "op-amp gain-bandwidth", nullptr},
        OpAmpArgs{"design_aol_above_limit", {"design", "--gbw", "3Meg", "--aol", "250"}, 1,
                  "op-amp open-loop gain", nullptr},
        OpAmpArgs{"design_aol_word_with_ideal_op_amp", {"design", "--aol", "loud"}, 1,
                  "op-amp open-loop gain", nullptr},
        OpAmpArgs{"response_gbw_zero", {"response", "--gbw", "0"}, 1, "op-amp gain-bandwidth", nullptr},
        OpAmpArgs{"response_aol_negative", {"response", "--gbw", "3Meg", "--aol=-3"}, 1,
                  "op-amp open-loop gain", nullptr},
        OpAmpArgs{"design_real_op_amp", {"design", "--gbw", "3Meg", "--aol", "80"}, 0, "Success\n",
                  "onePoleOpAmp.lib"},
        OpAmpArgs{"design_ideal_typed", {"design", "--gbw", " Ideal "}, 0, "Success\n",
                  "idealOpAmp.lib"},
        OpAmpArgs{"response_real_op_amp", {"response", "--gbw", "1e7", "--aol", ""}, 0,
                  "frequency_hz,",
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A design file keeps the op-amp; an option given overrides it.
TEST(OpAmpDesignFile, SavedWithTheDesignAndOverriddenByTheOptions) {
  schematics_test::ScratchFolder folder;
  const std::string file = (folder.path() / "real.korvelin").string();
  auto r = runProgram(KORVELIN_CLI, {"design", "--gbw", "2Meg", "--aol", "90", "--text", "--save", file},
                      folder.str());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string saved = schematics_test::readFile(file);
  EXPECT_NE(saved.find("\"gbw\": \"2Meg\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"aol\": \"90\""), std::string::npos) << saved;

  const fs::path loaded = folder.path() / "loaded", overridden = folder.path() / "overridden";
  r = runProgram(KORVELIN_CLI, {"design", "--load", file, "--kicad", "--out", loaded.string()},
                 folder.str());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(loaded / "onePoleOpAmp.lib"));
  r = runProgram(KORVELIN_CLI,
                 {"design", "--load", file, "--gbw", "ideal", "--kicad", "--out", overridden.string()},
                 folder.str());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(overridden / "idealOpAmp.lib"));
  EXPECT_FALSE(fs::exists(overridden / "onePoleOpAmp.lib"));
}

}  // namespace
}  // namespace korvelin::testing
