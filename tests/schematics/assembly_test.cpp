// drawScemeAP: template choice, directive fitting, closing, writing and failures.
#include "createSchematics/detail/assembly.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "createSchematics/createSchematics.h"
#include "scratch_folder.h"

namespace {

using korvelin::TextTable;
using schematics_test::readFile;
using schematics_test::RecordCounter;
using schematics_test::ScratchFolder;
using schematics_test::writeFile;
using schematics_test::fs::path;

const std::string kPlaceholder = ".ac oct 10k 1 100k";

// A table of the shape the design's drawings and report expect: one ladder
// per half for the ladder, one stage list per stage (both halves for band
// designs, then a band-stop's summing stage) for the active topologies, the
// first-order stage first.
TextTable tableFor(const std::string& arch, const std::string& fclass, int order) {
  const auto text = [](const char* t) { return std::optional<korvelin::EngValue>(std::string(t)); };
  if (arch == "lum") {
    // A band ladder holds two elements per prototype element.
    const int elements = fclass == "bp" || fclass == "bs" ? 2 * order : order;
    return TextTable{TextTable::value_type(static_cast<std::size_t>(elements) + 2, text("1.0k"))};
  }
  const int stages = (order + 1) / 2 * (fclass == "bp" || fclass == "bs" ? 2 : 1);
  std::vector<std::optional<korvelin::EngValue>> row{text("0"), text("10.0k"), text("10.0k"),
                                                     text("4.7\u00B5"), text("2.0n")};
  if (arch == "mfb") row.push_back(text("10.0k"));
  TextTable stagesTable(stages, row);
  if (order % 2) stagesTable.front() = {text("0"), text("10.0k"), text("1.0n")};
  // A band-stop design ends with its summing stage.
  if (fclass == "bs") stagesTable.push_back({text("1"), text("10.0k"), text("10.0k"), text("10.0k")});
  return stagesTable;
}

// Templates of our own in a scratch folder, told apart by their first line.
class Assembly : public ::testing::Test {
 protected:
  void SetUp() override {
    writeTemplate("head.txt", "HEAD\n" + kPlaceholder + "\n");
    writeTemplate("shead.txt", "SHEAD\n!" + kPlaceholder + "\n");
  }
  void writeTemplate(const std::string& name, const std::string& text) {
    writeFile(templates.path() / "media" / name, text);
  }
  std::string draw(const std::string& app, const std::string& arch, const std::string& fclass,
                   int order, double fc = 1000, double lcorner = 1000, double ucorner = 2000,
                   const std::string& folder = {}) {
    const auto locate = [this](std::string_view relative) {
      return templates.path() / path(relative);
    };
    const std::vector<double> Qs(order / 2, 0.7071067811865474);
    return korvelin::detail::drawScemeAP(locate, arch, tableFor(arch, fclass, order), order, fclass,
                                         "MyFilter", folder.empty() ? out.str() : folder, app, fc,
                                         lcorner, ucorner, Qs, "but");
  }
  std::string output(const std::string& suffix) {
    return readFile(out.path() / ("MyFilter" + suffix));
  }
  // The written schematic starts with the fitted template; the stage drawings
  // follow it, and a KiCad file ends with the closing record.
  void expectFramed(const std::string& suffix, const std::string& start) {
    const std::string text = output(suffix);
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_GT(text.size(), start.size() + std::string("$EndSCHEMATC").size());  // drawings
    if (suffix == ".sch") {
      EXPECT_EQ(text.substr(text.size() - 12), "$EndSCHEMATC");
      EXPECT_EQ(text.find("$EndSCHEMATC"), text.size() - 12);
    }
  }
  std::vector<std::string> outputNames() {
    std::vector<std::string> names;
    for (const auto& entry : schematics_test::fs::directory_iterator(out.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder templates;
  ScratchFolder out;
};

struct SheetCase {
  const char* arch;
  const char* fclass;
  int order;
  const char* paper;
};

// The smallest paper that holds the drawing, its sources and the title
// block: up to three stages fit A4 in one column (two rows of two fit too),
// more need A3 and wider sheets, whose stages fill as many columns as fit; a
// small ladder fits A4, a long one wraps its rows on A3, a band ladder of
// order 100 needs A1. Fifty stages fit A1 in rows of seven.
TEST_F(Assembly, SmallestPaperThatHoldsTheDrawing) {
  writeTemplate("head.txt", "HEAD\n$Descr A3 16535 11693\nencoding utf-8\n" + kPlaceholder + "\n");
  const SheetCase cases[] = {
      {"sk", "lp", 2, "A4 11693 8268"},      {"mfb", "hp", 4, "A4 11693 8268"},
      {"sk", "bp", 2, "A4 11693 8268"},      {"sk", "lp", 6, "A4 11693 8268"},
      {"sk", "lp", 24, "A3 16535 11693"},    {"mfb", "lp", 26, "A2 23386 16535"},
      {"mfb", "bs", 10, "A3 16535 11693"},   {"sk", "bs", 12, "A2 23386 16535"},
      {"sk", "lp", 100, "A1 33110 23386"},   {"lum", "lp", 1, "A4 11693 8268"},
      {"lum", "lp", 48, "A3 16535 11693"},   {"lum", "bs", 100, "A1 33110 23386"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arch) + " " + c.fclass + " " + std::to_string(c.order));
    ASSERT_EQ(draw("eeschema", c.arch, c.fclass, c.order), "");
    const std::string text = output(".sch");
    EXPECT_EQ(text.substr(0, text.find("\nencoding")), "HEAD\n$Descr " + std::string(c.paper));
  }
}

struct DirectiveCase {
  const char* fclass;
  double fc, lcorner, ucorner;
  const char* directive;
};

TEST_F(Assembly, DirectiveFittedToTheDesignInBothSchematics) {
  writeTemplate("head.txt", "HEAD " + kPlaceholder + " and again\n" + kPlaceholder + "\n");
  const DirectiveCase cases[] = {
      // Two decades either side of the cutoff, or beyond the corners.
      {"lp", 1000, 1, 2, ".ac dec 100 10.0 100000.0"},
      {"hp", 1000, 1, 2, ".ac dec 100 10.0 100000.0"},
      {"bp", 5, 1000, 10000, ".ac dec 100 10.0 1000000.0"},
      {"bs", 5, 1, 10000, ".ac dec 100 0.01 1000000.0"},
      {"lp", 2.5e-05, 1, 2, ".ac dec 100 2.5e-07 0.0025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directive);
    ASSERT_EQ(draw("eeschema", "sk", c.fclass, 2, c.fc, c.lcorner, c.ucorner), "");
    expectFramed(".sch", "HEAD " + std::string(c.directive) + " and again\n" + c.directive + "\n");
    ASSERT_EQ(draw("spice", "sk", c.fclass, 2, c.fc, c.lcorner, c.ucorner), "");
    expectFramed(".asc", "SHEAD\n!" + std::string(c.directive) + "\n");
  }
}

TEST_F(Assembly, TemplateWithoutDirectivePassesUnchanged) {
  const std::string text = "EESchema\n.ac oct 10k 1 100 k\n.AC OCT 10K 1 100K\n";
  writeTemplate("head.txt", text);
  ASSERT_EQ(draw("eeschema", "mfb", "hp", 3), "");
  expectFramed(".sch", text);
}

// Prefixes beyond femto and tera, which neither simulator reads, become
// exponents in both schematics; the report keeps the prefixed text, and
// texts that are no prefixed number pass unchanged.
TEST_F(Assembly, FarPrefixesBecomeExponentsInTheSchematicsOnly) {
  const auto text = [](const char* t) { return std::optional<korvelin::EngValue>(std::string(t)); };
  const TextTable table{{text("0"), text("1.5a"), text("2.2P"), text("3E"), text("4.7z")},
                        {text("1"), text("12y"), text("1.0k"), text("xa"), text("5Y")}};
  const auto locate = [this](std::string_view relative) {
    return templates.path() / path(relative);
  };
  for (const char* app : {"eeschema", "spice", "ptxt"})
    ASSERT_EQ(korvelin::detail::drawScemeAP(locate, "sk", table, 4, "lp", "MyFilter", out.str(), app,
                                            1000, 1, 2, {0.7, 0.7}, "but"),
              "");
  const std::pair<const char*, const char*> values[] = {
      {"1.5a", "1.5e-18"}, {"2.2P", "2.2e15"}, {"3E", "3e18"}, {"4.7z", "4.7e-21"},
      {"12y", "12e-24"},   {"5Y", "5e24"},     {"1.0k", "1.0k"}, {"xa", "xa"}};
  for (const auto& [tableText, written] : values) {
    SCOPED_TRACE(tableText);
    EXPECT_NE(output(".sch").find("F 1 \"" + std::string(written) + "\""), std::string::npos);
    EXPECT_NE(output(".sch").find("F 5 \"" + std::string(written) + "\""), std::string::npos);
    EXPECT_NE(output(".asc").find("SYMATTR Value " + std::string(written) + "\n"),
              std::string::npos);
    EXPECT_NE(output(".txt").find(" = " + std::string(tableText) + "\n"), std::string::npos);
  }
}

TEST_F(Assembly, MicroSignReplacedInLtspiceFileOnly) {
  const std::string micro = "\u00B5";
  writeTemplate("head.txt", "C1 4.7" + micro + " C2 1" + micro + micro + "\n");
  writeTemplate("shead.txt", "C1 4.7" + micro + " C2 1" + micro + micro + "\n");
  ASSERT_EQ(draw("eeschema", "sk", "lp", 2), "");
  ASSERT_EQ(draw("spice", "sk", "lp", 2), "");
  // Template and drawings alike: the stage's capacitor is "4.7µ".
  expectFramed(".sch", "C1 4.7\xC2\xB5 C2 1\xC2\xB5\xC2\xB5\n");
  EXPECT_NE(output(".sch").find("\"4.7\xC2\xB5\""), std::string::npos);
  expectFramed(".asc", "C1 4.7u C2 1uu\n");
  EXPECT_EQ(output(".asc").find("\xC2\xB5"), std::string::npos);
  EXPECT_EQ(output(".asc").find("\xB5"), std::string::npos);
  EXPECT_NE(output(".asc").find("SYMATTR Value 4.7u\n"), std::string::npos);
}

TEST_F(Assembly, OverwritesSchematicAndModelWithoutLeavingTemporaries) {
  writeFile(out.path() / "MyFilter.sch", std::string(5000, 'x'));
  writeFile(out.path() / "idealOpAmp.lib", "stale model, much longer than the real one........");
  ASSERT_EQ(draw("eeschema", "sk", "lp", 2, 1000), "");
  expectFramed(".sch", "HEAD\n.ac dec 100 10.0 100000.0\n");
  ASSERT_EQ(draw("eeschema", "sk", "lp", 2, 2000), "");
  expectFramed(".sch", "HEAD\n.ac dec 100 20.0 200000.0\n");
  EXPECT_EQ(readFile(out.path() / "idealOpAmp.lib"),
            ".SUBCKT idealOpAmp   in+   in-  out  v+   v- \nGx 0 out in+ in- 10000meg\n"
            "Rx out 0 1 \n.ends");
  EXPECT_EQ(outputNames(),
            (std::vector<std::string>{"MyFilter-cache.lib", "MyFilter.sch", "idealOpAmp.lib"}));
}

TEST_F(Assembly, OpAmpModelIsFourLinesWithIdealGain) {
  ASSERT_EQ(draw("eeschema", "mfb", "bp", 4), "");
  const std::string model = readFile(out.path() / "idealOpAmp.lib");
  EXPECT_EQ(std::count(model.begin(), model.end(), '\n'), 3);
  EXPECT_NE(model.back(), '\n');
  // Open-loop gain = transconductance x load: 10000meg = 1e10 S into 1 ohm.
  EXPECT_NE(model.find("\nGx 0 out in+ in- 10000meg\n"), std::string::npos);
  EXPECT_NE(model.find("\nRx out 0 1 \n"), std::string::npos);
}

TEST_F(Assembly, OnlyKicadWritesTheModel) {
  ASSERT_EQ(draw("spice", "sk", "lp", 2), "");
  ASSERT_EQ(draw("ptxt", "sk", "lp", 2), "");
  EXPECT_EQ(outputNames(), (std::vector<std::string>{"MyFilter.asc", "MyFilter.txt"}));
}

struct MissingCase {
  const char* app;
  const char* templ;
  const char* suffix;
};

TEST_F(Assembly, MissingTemplateWritesNothingAndSaysWhy) {
  const MissingCase cases[] = {{"eeschema", "head.txt", ".sch"}, {"spice", "shead.txt", ".asc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app);
    schematics_test::fs::remove(templates.path() / "media" / c.templ);
    RecordCounter records("Failed in createSceme");
    const std::string answer = draw(c.app, "sk", "lp", 2);
    EXPECT_EQ(records.matching(), 1);
    const std::string target = out.str() + "/MyFilter" + c.suffix;
    EXPECT_EQ(answer.rfind("Could not write " + target + ": ", 0), 0u) << answer;
    EXPECT_NE(answer.find(c.templ), std::string::npos) << answer;
    EXPECT_NE(answer.find("No such file or directory"), std::string::npos) << answer;
    EXPECT_EQ(answer.back(), '\n');
    EXPECT_TRUE(outputNames().empty());
  }
}

TEST_F(Assembly, FailedAssemblyKeepsThePreviousFile) {
  writeFile(out.path() / "MyFilter.sch", "the previous schematic");
  schematics_test::fs::remove(templates.path() / "media" / "head.txt");
  EXPECT_NE(draw("eeschema", "sk", "lp", 2), "");
  EXPECT_EQ(output(".sch"), "the previous schematic");
}

TEST_F(Assembly, UnwritableFolderNamesFileAndSystemReason) {
  // A path through a regular file cannot be written, not even by root.
  writeFile(out.path() / "plainfile", "not a folder");
  const std::string folder = out.str() + "/plainfile/sub";
  RecordCounter records("Failed in createSceme");
  // Each of the three KiCad files is named.
  EXPECT_EQ(draw("eeschema", "sk", "lp", 2, 1000, 1, 2, folder),
            "Could not write " + folder + "/MyFilter.sch: Not a directory\n" +
                "Could not write " + folder + "/MyFilter-cache.lib: Not a directory\n" +
                "Could not write " + folder + "/idealOpAmp.lib: Not a directory\n");
  EXPECT_EQ(draw("ptxt", "sk", "lp", 2, 1000, 1, 2, folder),
            "Could not write " + folder + "/MyFilter.txt: Not a directory\n");
  EXPECT_EQ(records.matching(), 2);
  // The same design still goes into a folder that can be written.
  EXPECT_EQ(draw("spice", "sk", "lp", 2), "");
  EXPECT_EQ(outputNames(), (std::vector<std::string>{"MyFilter.asc", "plainfile"}));
}

TEST_F(Assembly, FailedRenameLeavesNoTemporaryBehind) {
  schematics_test::fs::create_directory(out.path() / "MyFilter.txt");
  RecordCounter records("Failed in createSceme");
  EXPECT_EQ(draw("ptxt", "sk", "lp", 2),
            "Could not write " + out.str() + "/MyFilter.txt: Is a directory\n");
  EXPECT_EQ(records.matching(), 1);
  EXPECT_EQ(outputNames(), (std::vector<std::string>{"MyFilter.txt"}));
}

// A KiCad schematic, its cache library and the op-amp model are one set: a
// target that cannot be written is named, and none of them is written.
TEST_F(Assembly, CacheFailureNamesTheCacheAndWritesNothing) {
  schematics_test::fs::create_directory(out.path() / "MyFilter-cache.lib");
  RecordCounter records("Failed in createSceme");
  EXPECT_EQ(draw("eeschema", "mfb", "bp", 4),
            "Could not write " + out.str() + "/MyFilter-cache.lib: Is a directory\n");
  EXPECT_EQ(records.matching(), 1);
  EXPECT_EQ(outputNames(), (std::vector<std::string>{"MyFilter-cache.lib"}));
  EXPECT_TRUE(schematics_test::fs::is_directory(out.path() / "MyFilter-cache.lib"));
}

TEST_F(Assembly, ModelFailureNamesTheModelAndWritesNothing) {
  schematics_test::fs::create_directory(out.path() / "idealOpAmp.lib");
  RecordCounter records("Failed in createSceme");
  EXPECT_EQ(draw("eeschema", "sk", "lp", 2),
            "Could not write " + out.str() + "/idealOpAmp.lib: Is a directory\n");
  EXPECT_EQ(records.matching(), 1);
  EXPECT_EQ(outputNames(), (std::vector<std::string>{"idealOpAmp.lib"}));
}

// The temporary file behind the rename must not leave the output private.
TEST_F(Assembly, NewFilesGetTheUsualPermissionsAndReplacedOnesKeepTheirs) {
  const mode_t saved = ::umask(022);
  ASSERT_EQ(draw("spice", "sk", "lp", 2), "");
  writeFile(out.path() / "MyFilter.txt", "old");
  schematics_test::fs::permissions(out.path() / "MyFilter.txt",
                                   schematics_test::fs::perms::owner_read |
                                       schematics_test::fs::perms::owner_write |
                                       schematics_test::fs::perms::group_write);
  ASSERT_EQ(draw("ptxt", "sk", "lp", 2), "");
  ::umask(saved);
  using schematics_test::fs::perms;
  EXPECT_EQ(schematics_test::fs::status(out.path() / "MyFilter.asc").permissions(),
            perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  EXPECT_EQ(schematics_test::fs::status(out.path() / "MyFilter.txt").permissions(),
            perms::owner_read | perms::owner_write | perms::group_write);
}

TEST_F(Assembly, UnknownCodesFailWithOneRecord) {
  const std::pair<const char*, const char*> cases[] = {
      {"gerber", "lp"}, {"eeschema", "xx"}, {"spice", "xx"}};
  for (const auto& [app, fclass] : cases) {
    SCOPED_TRACE(std::string(app) + " " + fclass);
    RecordCounter records("Failed in createSceme");
    const std::string answer = draw(app, "sk", fclass, 2);
    EXPECT_EQ(answer.rfind("Could not write " + out.str() + "/MyFilter", 0), 0u) << answer;
    EXPECT_EQ(records.matching(), 1);
    EXPECT_TRUE(outputNames().empty());
  }
}

TEST_F(Assembly, TableTooShortForTheOrderFails) {
  const auto locate = [this](std::string_view relative) {
    return templates.path() / path(relative);
  };
  RecordCounter records("Failed in createSceme");
  EXPECT_NE(korvelin::detail::drawScemeAP(locate, "sk", tableFor("sk", "lp", 2), 8, "lp",
                                          "MyFilter", out.str(), "eeschema", 1000, 1, 2, {}, "but"),
            "");
  EXPECT_EQ(records.matching(), 1);
  EXPECT_TRUE(outputNames().empty());
}

}  // namespace
