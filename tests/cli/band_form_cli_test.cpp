// korvelin-cli with --band-form: the names design files use, on "design" and
// "response"; another text is a usage error that lists them, and the chosen
// form reaches the design (and the file it is saved in).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;

ProgramResult cli(const std::vector<std::string>& args, const fs::path& dir) {
  return runProgram(KORVELIN_CLI, args, dir.string());
}

struct UnknownCase {
  const char* name;
  const char* command;
  const char* text;
};

void PrintTo(const UnknownCase& c, std::ostream* os) { *os << c.name; }

class UnknownBandForm : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownBandForm, IsAUsageErrorListingTheForms) {
  schematics_test::ScratchFolder dir;
  const auto r = cli({GetParam().command, "--class", "bandpass", "--order", "4", "--band-form",
                      GetParam().text, "--text", "--out", dir.str()},
                     dir.path());
  EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("unknown band form: " + std::string(GetParam().text)), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("auto|sections|halves"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnknownBandForm,
    ::testing::Values(UnknownCase{"DesignOtherWord", "design", "cascade"},
                      UnknownCase{"DesignCapitalised", "design", "Sections"},
                      UnknownCase{"DesignLongAuto", "design", "automatic"},
                      UnknownCase{"ResponseEmpty", "response", ""},
                      UnknownCase{"ResponseTrailingSpace", "response", "halves "},
                      UnknownCase{"ResponseNotUtf8", "response", "\xff\xfe"}),
    [](const auto& info) { return std::string(info.param.name); });

// The form is part of the design: saved with it, read back with it, and an
// option given overrides the file's. A lowpass keeps it too, for when the
// class changes, as the window does.
TEST(CliBandForm, TheChosenFormIsSavedWithTheDesign) {
  schematics_test::ScratchFolder dir;
  const auto bandFormOf = [&](const char* file) {
    const std::string text = schematics_test::readFile(dir.path() / file);
    const auto at = text.find("\"band_form\": \"");
    if (at == std::string::npos) return std::string("(none)");
    const auto from = at + 14;
    return text.substr(from, text.find('"', from) - from);
  };
  const std::vector<std::string> lowpass{"design", "--class", "lowpass", "--order", "4", "--text"};
  const auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = lowpass;
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = cli(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  };
  run({"--save", "default.korvelin"});
  EXPECT_EQ(bandFormOf("default.korvelin"), "auto");
  run({"--band-form", "halves", "--save", "halves.korvelin"});
  EXPECT_EQ(bandFormOf("halves.korvelin"), "halves");
  run({"--load", "halves.korvelin", "--save", "loaded.korvelin"});
  EXPECT_EQ(bandFormOf("loaded.korvelin"), "halves");
  run({"--load", "halves.korvelin", "--band-form", "sections", "--save", "overridden.korvelin"});
  EXPECT_EQ(bandFormOf("overridden.korvelin"), "sections");
}

// The response follows the form: at the centre of a band a tenth of an
// octave wide the sections pass with unity gain, as the band transform does,
// while the halves (each 4th-order Butterworth, each down by 2.3 dB there)
// fall short; the ideal is the band transform in both.
TEST(CliBandForm, TheResponseFollowsTheForm) {
  schematics_test::ScratchFolder dir;
  const auto centreRow = [&](const char* form) {
    const auto r = cli({"response", "--class", "bandpass", "--order", "4", "--lower", "1k", "--upper",
                        "1.1k", "--band-form", form, "--from", "1048.808848", "--to", "1.2k"},
                       dir.path());
    EXPECT_EQ(r.exitCode, 0) << form << ": " << r.out << r.err;
    std::vector<double> cells;
    const auto first = r.out.find('\n') + 1;
    std::string row = r.out.substr(first, r.out.find('\n', first) - first);
    for (std::size_t at = 0; at <= row.size();) {
      const auto comma = std::min(row.find(',', at), row.size());
      cells.push_back(std::stod(row.substr(at, comma - at)));
      at = comma + 1;
    }
    return cells;  // frequency, ideal dB, circuit dB, ...
  };
  const auto sections = centreRow("sections"), halves = centreRow("halves");
  ASSERT_GE(sections.size(), 3u);
  ASSERT_GE(halves.size(), 3u);
  EXPECT_NEAR(sections[1], 0.0, 1e-6);
  EXPECT_NEAR(halves[1], 0.0, 1e-6);
  EXPECT_NEAR(sections[2], 0.0, 0.05);
  EXPECT_NEAR(halves[2], -4.55, 0.1);
}

TEST(CliBandForm, HelpNamesTheOptionOnDesignAndResponse) {
  schematics_test::ScratchFolder dir;
  for (const char* command : {"design", "response"}) {
    const auto r = cli({command, "--help"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_NE(r.out.find("--band-form"), std::string::npos) << command << "\n" << r.out;
  }
}

}  // namespace
}  // namespace korvelin::testing
