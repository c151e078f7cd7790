// LTspice stage drawings as the assembly writes them: names, cells, labels,
// record counts and failures, drawn from value tables of marked texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "scratch_folder.h"
#include "asc_netlist.h"
#include "createSchematics/detail/assembly.h"
#include "log_capture.h"

namespace {

using korvelin::TextTable;
using korvelin::testing::AscSchematic;
using korvelin::testing::LogCapture;
using korvelin::testing::readAsc;
using schematics_test::ScratchFolder;

// Row s, value j (stage index not counted) holds the text "s<s>v<j>".
TextTable markedTable(const std::string& arch, const std::string& fclass, int order) {
  const bool band = fclass == "bp" || fclass == "bs";
  // A band-stop design ends with its summing stage's three resistors.
  const int rows = band ? order + (fclass == "bs" ? 1 : 0) : (order + 1) / 2;
  const int width = arch == "mfb" ? 5 : 4;
  TextTable table;
  for (int s = 0; s < rows; ++s) {
    const int values = (s == 0 && !band && order % 2) ? 2 : (s == order && band ? 3 : width);
    table.emplace_back(1, std::string("0"));
    for (int j = 0; j < values; ++j)
      table.back().emplace_back("s" + std::to_string(s) + "v" + std::to_string(j));
  }
  return table;
}

class SpiceDrawings : public ::testing::Test {
 protected:
  void SetUp() override {
    schematics_test::writeFile(templates.path() / "media" / "shead.txt", "Version 4\n");
  }
  // The drawings alone: the template holds only the version line. Empty when
  // the file was not written.
  std::string draw(const std::string& arch, const std::string& fclass, int order,
                   const TextTable& table) {
    const auto locate = [this](std::string_view relative) {
      return templates.path() / schematics_test::fs::path(relative);
    };
    const auto file = out.path() / "Stage.asc";
    schematics_test::fs::remove(file);
    const std::vector<double> Qs(order / 2, 0.7071067811865476);
    korvelin::detail::drawScemeAP(locate, arch, table, order, fclass, "Stage", out.str(), "spice",
                                  1000, 1000, 2000, Qs, "but");
    return schematics_test::fs::exists(file) ? schematics_test::readFile(file) : std::string();
  }
  std::string draw(const std::string& arch, const std::string& fclass, int order) {
    return draw(arch, fclass, order, markedTable(arch, fclass, order));
  }
  ScratchFolder templates;
  ScratchFolder out;
};

std::string namesInOrder(const AscSchematic& s) {
  std::string names;
  for (const auto& c : s.components) names += (names.empty() ? "" : " ") + c.name;
  return names;
}

struct NamesCase {
  const char* arch;
  const char* fclass;
  int order;
  const char* names;  // every instance name, in the order written
};

TEST_F(SpiceDrawings, InstanceNamesPerStageKind) {
  // The KiCad drawing's designators, in the order the LTspice drawing lists
  // its parts (a Sallen-Key or multiple-feedback lowpass stage draws its
  // feedback capacitor before its ground capacitor).
  const NamesCase cases[] = {
      {"sk", "lp", 3, "R1 C1 U1 R3 R4 C4 C3 U2"},
      {"sk", "hp", 1, "C1 R1 U1"},
      {"sk", "bp", 4,
       "R1 R2 C2 C1 U1 R3 R4 C4 C3 U2 C7 C8 R7 R8 U3 C10 C11 R10 R11 U4"},
      // Band-stop: the lowpass chain, the highpass chain, the summing stage.
      {"sk", "bs", 2, "R1 R2 C2 C1 U1 C4 C5 R4 R5 U2 R7 R8 R9 U3"},
      {"sk", "bs", 4,
       "R1 R2 C2 C1 U1 R3 R4 C4 C3 U2 C7 C8 R7 R8 U3 C10 C11 R10 R11 U4 R13 R14 R15 U5"},
      {"mfb", "bp", 2, "R1 R2 C2 C1 R3 U1 C5 C6 R4 R5 C7 U2"},
      {"mfb", "bp", 4,
       "R1 R2 C2 C1 R3 U1 R4 R5 C4 C3 R6 U2 C9 C10 R7 R8 C11 U3 C13 C14 R10 R11 C15 U4"},
      // The highpass half numbers past the lowpass half's widest stride.
      {"mfb", "bp", 6,
       "R1 R2 C2 C1 R3 U1 R4 R5 C4 C3 R6 U2 R7 R8 C6 C5 R9 U3 "
       "C13 C14 R10 R11 C15 U4 C17 C18 R13 R14 C19 U5 C21 C22 R16 R17 C23 U6"},
      {"mfb", "hp", 4, "C1 C2 R1 R2 C3 U1 C4 C5 R3 R4 C6 U2"},
      {"mfb", "lp", 3, "R1 C1 U1 R4 R5 C4 C3 R6 U2"},
      {"mfb", "hp", 3, "C1 R1 U1 C4 C5 R3 R4 C6 U2"},
      {"mfb", "bs", 2, "R1 R2 C2 C1 R3 U1 C5 C6 R4 R5 C7 U2 R7 R8 R9 U3"},
      {"mfb", "bs", 4,
       "R1 R2 C2 C1 R3 U1 R4 R5 C4 C3 R6 U2 C9 C10 R7 R8 C11 U3 C13 C14 R10 R11 C15 U4 "
       "R13 R14 R15 U5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arch) + " " + c.fclass + " " + std::to_string(c.order));
    EXPECT_EQ(namesInOrder(readAsc(draw(c.arch, c.fclass, c.order))), c.names);
  }
}

TEST_F(SpiceDrawings, NoTwoPartsShareAName) {
  for (const char* arch : {"sk", "mfb"})
    for (const char* fclass : {"lp", "hp", "bp", "bs"})
      for (int order = 1; order <= 20; ++order) {
        const bool band = fclass == std::string("bp") || fclass == std::string("bs");
        if (band && order % 2) continue;
        SCOPED_TRACE(std::string(arch) + " " + fclass + " " + std::to_string(order));
        const auto sheet = readAsc(draw(arch, fclass, order));
        std::set<std::string> names;
        for (const auto& c : sheet.components) EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_FALSE(sheet.components.empty());
      }
}

struct Flag {
  int x, y;
  std::string net;
  friend auto operator<=>(const Flag&, const Flag&) = default;
};

std::vector<Flag> signalFlags(const AscSchematic& s) {
  std::vector<Flag> flags;
  for (const auto& f : s.flags)
    if (f.net != "0" && f.net != "V+" && f.net != "V-") flags.push_back({f.at.x, f.at.y, f.net});
  std::sort(flags.begin(), flags.end());
  return flags;
}

TEST_F(SpiceDrawings, FourthStageStartsTheSecondRowWithTheThirdOutput) {
  // Stage k lies in cell (848 * (k mod 3), 496 * (k div 3)); only the first
  // stage of a row carries an input label.
  std::vector<Flag> expected{{-288, 128, "SignalIn"}, {560, 128, "OutStage0"},
                             {1408, 128, "OutStage1"}, {2256, 128, "OutStage2"},
                             {-288, 624, "OutStage2"}, {560, 624, "OutStage3"}};
  std::sort(expected.begin(), expected.end());
  const struct {
    const char* arch;
    const char* fclass;
    int order;
    const char* lastOpAmp;
    int y;
  } cases[] = {{"sk", "lp", 8, "U4", 608}, {"sk", "bp", 4, "U4", 608},
               {"mfb", "bp", 4, "U4", 640}, {"mfb", "hp", 7, "U4", 640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arch) + " " + c.fclass + " " + std::to_string(c.order));
    const auto sheet = readAsc(draw(c.arch, c.fclass, c.order));
    EXPECT_EQ(signalFlags(sheet), expected);
    const auto* opamp = sheet.find(c.lastOpAmp);
    ASSERT_NE(opamp, nullptr);
    EXPECT_EQ(opamp->anchor, (korvelin::testing::AscPoint{352, c.y}));
  }
}

TEST_F(SpiceDrawings, BandStopChainsStartFromSignalInAndMeetInTheSum) {
  // Lowpass stages in cells 0 and 1, highpass stages from the next row
  // (cells 3 and 4), each chain from SignalIn; the summing stage in cell 5
  // takes the lowpass chain's output by its label beside its second input.
  std::vector<Flag> expected{{-288, 128, "SignalIn"},  {560, 128, "OutStage0"},
                             {1408, 128, "OutStage1"}, {-288, 624, "SignalIn"},
                             {560, 624, "OutStage2"},  {1408, 624, "OutStage3"},
                             {2256, 624, "OutStage4"}, {1536, 752, "OutStage1"}};
  std::sort(expected.begin(), expected.end());
  for (const char* arch : {"sk", "mfb"}) {
    SCOPED_TRACE(arch);
    const auto sheet = readAsc(draw(arch, "bs", 4));
    EXPECT_EQ(signalFlags(sheet), expected);
    const auto* sum = sheet.find("U5");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->anchor, (korvelin::testing::AscPoint{1696 + 352, 496 + 144}));
    EXPECT_EQ(sheet.find("R15")->value, "s4v2");
  }
}

TEST_F(SpiceDrawings, FirstOrderStagesPutEachValueOnItsPart) {
  for (const char* arch : {"sk", "mfb"}) {
    const auto high = readAsc(draw(arch, "hp", 1));
    EXPECT_EQ(high.find("C1")->value, "s0v0");
    EXPECT_EQ(high.find("R1")->value, "s0v1");
    const auto low = readAsc(draw(arch, "lp", 1));
    EXPECT_EQ(low.find("R1")->value, "s0v0");
    EXPECT_EQ(low.find("C1")->value, "s0v1");
    // The first-order stage is the follower layout in both topologies.
    EXPECT_EQ(low.find("U1")->anchor, (korvelin::testing::AscPoint{352, 112}));
    EXPECT_EQ(low.netNamed("V+"), low.find("U1")->netOf("V+"));
  }
}

TEST_F(SpiceDrawings, MicroSignsBecomeU) {
  TextTable table = markedTable("sk", "lp", 2);
  table[0][3] = std::string("2.2\u00B5");
  const std::string text = draw("sk", "lp", 2, table);
  EXPECT_EQ(text.find("\u00B5"), std::string::npos);
  EXPECT_EQ(text.find('\xB5'), std::string::npos);
  EXPECT_EQ(readAsc(text).find("C1")->value, "2.2u");  // the ground capacitor
}

TEST_F(SpiceDrawings, ShortValueListWritesNoFile) {
  const struct {
    const char* arch;
    const char* fclass;
    int order;
    const char* phrase;
  } cases[] = {{"sk", "lp", 2, "failed in draw_spice_sk"},
               {"sk", "bs", 2, "failed in draw_spice_summing"},
               {"mfb", "hp", 4, "failed in draw_spice_mfb"},
               {"mfb", "lp", 3, "failed in draw_spice_sk"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phrase);
    TextTable table = markedTable(c.arch, c.fclass, c.order);
    table.back().pop_back();
    if (c.order % 2) table.front().pop_back();
    LogCapture log;
    EXPECT_EQ(draw(c.arch, c.fclass, c.order, table), "");
    EXPECT_EQ(log.countContaining(c.phrase), 1u);
    EXPECT_EQ(log.countContaining("Failed in createSceme"), 1u);
  }
}

}  // namespace
