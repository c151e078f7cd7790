// Requests that once wrote files where nobody asked, or values no part can
// have: each is refused with a message naming the rule, or handled soundly,
// and the output folder holds nothing unexpected afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "Backend/Backend.h"
#include "korvelin/log.h"
#include "log_capture.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvelin::DesignRequest;
using korvelin::StatusPair;

constexpr const char* kBadName =
    "Please choose an output file name that is a plain file name: not empty, not \".\" or "
    "\"..\", without \"/\" and without control characters";

constexpr const char* kLongName =
    "Please choose a shorter output file name: at most 245 bytes, so that every file's name "
    "fits in 255";

// The refusal of a field whose number the design cannot take: the field as
// the window labels it, and how to write it.
std::string positive(const std::string& field) {
  const std::map<std::string, std::string> labelled{
      {"cutoff frequency", "Cutoff frequency: %; write 1.5k, 4n7 or 1e3"},
      {"lower corner frequency", "Lower corner frequency: %; write 1.5k, 4n7 or 1e3"},
      {"resistor value", "Resistor value: %; write 10k, 4k7 or 1e4"},
      {"target impedance", "Target impedance: %; write 50, 600 or 1k"},
      {"pass-band ripple", "Pass-band ripple: %; write decibels such as 1 or 0.5"},
      {"stop-band attenuation", "Stop-band attenuation: %; write decibels such as 60 or 40.5"}};
  std::string text = labelled.at(field);
  return text.replace(text.find('%'), 1, "must be a positive, finite number");
}

std::string unusable(int stage) {
  return "Sorry, this design gives component values that are not positive, finite numbers (in "
         "stage " +
         std::to_string(stage) +
         "): please check the frequencies, the resistor value or impedance, the ripple and the "
         "attenuation";
}

struct UnsafeCase {
  const char* name;
  std::function<void(DesignRequest&)> change;
  std::string answer;
};

void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.name; }

class UnsafeRequests : public ::testing::TestWithParam<UnsafeCase> {};

// Every case is refused before anything is written: the folder stays empty
// and nothing appears beside it.
TEST_P(UnsafeRequests, RefusedAndNothingWritten) {
  schematics_test::ScratchFolder root;
  const fs::path out = root.path() / "out";
  fs::create_directories(out);
  DesignRequest r;
  r.kicad = r.spice = r.ptxt = true;
  r.tpath = out.string();
  GetParam().change(r);
  EXPECT_EQ(korvelin::netlists(r), (StatusPair{-1, GetParam().answer}));
  EXPECT_TRUE(fs::is_empty(out));
  std::size_t beside = 0;
  for (const auto& entry : fs::directory_iterator(root.path())) beside += entry.path() != out;
  EXPECT_EQ(beside, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Why, UnsafeRequests,
    ::testing::Values(
        UnsafeCase{"EmptyName", [](DesignRequest& r) { r.tname = ""; }, kBadName},
        UnsafeCase{"Dot", [](DesignRequest& r) { r.tname = "."; }, kBadName},
        UnsafeCase{"DotDot", [](DesignRequest& r) { r.tname = ".."; }, kBadName},
        UnsafeCase{"EscapingName", [](DesignRequest& r) { r.tname = "../escape"; }, kBadName},
        UnsafeCase{"NameWithSlash", [](DesignRequest& r) { r.tname = "a/b"; }, kBadName},
        UnsafeCase{"NameWithNewline", [](DesignRequest& r) { r.tname = "My\nFilter"; }, kBadName},
        UnsafeCase{"NameWithDelete", [](DesignRequest& r) { r.tname = "x\x7f"; }, kBadName},
        // 251 bytes would fit "MyFilter.sch" but not its cache library.
        UnsafeCase{"NameTooLongForItsLongestFile",
                   [](DesignRequest& r) { r.tname = std::string(246, 'n'); }, kLongName},
        UnsafeCase{"NegativeCutoff", [](DesignRequest& r) { r.fc = "-1k"; },
                   positive("cutoff frequency")},
        UnsafeCase{"NegativeResistor", [](DesignRequest& r) { r.CV = "-10k"; },
                   positive("resistor value")},
        UnsafeCase{"ZeroResistor", [](DesignRequest& r) { r.CV = "0"; },
                   positive("resistor value")},
        UnsafeCase{"NegativeImpedance",
                   [](DesignRequest& r) {
                     r.ftopo = 2;
                     r.timp = "-50";
                   },
                   positive("target impedance")},
        UnsafeCase{"NegativeLowerCorner",
                   [](DesignRequest& r) {
                     r.fclass = 2;
                     r.lcorner = "-1k";
                   },
                   positive("lower corner frequency")},
        UnsafeCase{"ZeroRipple",
                   [](DesignRequest& r) {
                     r.ftype = 2;
                     r.rip = "0";
                   },
                   positive("pass-band ripple")},
        UnsafeCase{"NegativeAttenuation",
                   [](DesignRequest& r) {
                     r.ftype = 4;
                     r.att = "-60";
                   },
                   positive("stop-band attenuation")},
        // Positive and finite as typed, but the capacitors come out infinite.
        UnsafeCase{"TinyResistor", [](DesignRequest& r) { r.CV = "1e-320"; }, unusable(1)},
        UnsafeCase{"HugeRipple",
                   [](DesignRequest& r) {
                     r.ftype = 2;
                     r.rip = "1e6";
                   },
                   unusable(1)}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields the design does not read may hold anything positive or not: a
// Butterworth lowpass ignores the ripple and the corners.
TEST(UnsafeRequests, UnusedFieldsAreNotJudged) {
  DesignRequest r;
  r.ptxt = true;
  r.rip = "-1";
  r.lcorner = "-5";
  r.ucorner = "-4";
  r.timp = "-50";
  EXPECT_EQ(korvelin::designValues(r).answer, (StatusPair{0, "Success"}));
}

// An empty folder is the current folder at the time of the request; a
// current folder that has been deleted refuses instead of writing to "/".
TEST(OutputFolder, EmptyMeansTheCurrentFolderOrARefusal) {
  const fs::path before = fs::current_path();
  schematics_test::ScratchFolder root;
  const fs::path here = root.path() / "here";
  fs::create_directories(here);
  fs::current_path(here);
  DesignRequest r;
  r.ptxt = true;
  r.tpath = "";
  EXPECT_EQ(korvelin::netlists(r), (StatusPair{0, "Success"}));
  EXPECT_TRUE(fs::exists(here / "MyFilter.txt"));

  fs::remove_all(here);
  EXPECT_EQ(korvelin::netlists(r),
            (StatusPair{-1, "The current folder no longer exists: please choose an output folder"}));
  fs::current_path(before);
  EXPECT_FALSE(fs::exists("/MyFilter.txt") && fs::last_write_time("/MyFilter.txt") >
                                                  fs::file_time_type::clock::now() -
                                                      std::chrono::minutes(1));
}

// Names up to the file-name limit for the final name: the temporary file
// does not lengthen it.
TEST(OutputFolder, LongestNamesWork) {
  schematics_test::ScratchFolder out;
  DesignRequest r;
  r.kicad = r.spice = r.ptxt = true;
  r.tpath = out.str();
  r.tname = std::string(245, 'n');  // 245 + "-cache.lib" = 255
  EXPECT_EQ(korvelin::netlists(r), (StatusPair{0, "Success"}));
  for (const char* suffix : {".sch", "-cache.lib", ".asc", ".txt"})
    EXPECT_TRUE(fs::exists(out.path() / (r.tname + suffix))) << suffix;
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out.path())) ++files;
  EXPECT_EQ(files, 5u);  // and idealOpAmp.lib, no temporary left
}

// Two runs (processes) writing the same name at once: the files of one
// design, whole. A Butterworth and a Bessel design differ in every
// capacitor; after both, the schematic and the report name the same design.
TEST(OutputFolder, ConcurrentRunsLeaveOneCompleteSet) {
  schematics_test::ScratchFolder out;
  for (int round = 0; round < 20; ++round) {
    const auto run = [&](int type) {
      const pid_t child = ::fork();
      if (child != 0) return child;
      DesignRequest r;
      r.ftype = type;
      r.order = "8";
      r.kicad = r.ptxt = true;
      r.tpath = out.str();
      korvelin::netlists(r);
      ::_exit(0);
    };
    const pid_t a = run(0), b = run(1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    int status = 0;
    ::waitpid(a, &status, 0);
    ::waitpid(b, &status, 0);
    const std::string report = schematics_test::readFile(out.path() / "MyFilter.txt");
    const std::string sch = schematics_test::readFile(out.path() / "MyFilter.sch");
    const bool bessel = report.find("Filtertype: Bessel") != std::string::npos;
    // The report's first capacitor value stands in the schematic of the same design.
    const auto at = report.find("C1 = ");
    ASSERT_NE(at, std::string::npos);
    const std::string c1 = report.substr(at + 5, report.find('\n', at) - at - 5);
    EXPECT_NE(sch.find("\"" + c1 + "\""), std::string::npos)
        << "round " << round << (bessel ? " (Bessel report)" : " (Butterworth report)");
  }
}

// One record a line, whatever the texts hold.
TEST(Log, RecordsStayOneLine) {
  korvelin::testing::LogCapture log;
  korvelin::log::critical("failed in a\nplace", "name \"x\ny\" \x01 \xc2\xb5");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "CRITICAL:root:failed in a\\x0aplace: name \"x\\x0ay\" \\x01 \\xc2\\xb5");
}

}  // namespace
