// The templates shipped in media/: sheets that the drawings and the closing
// complete into valid schematics, with sources driving the shared nets.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "createSchematics/createSchematics.h"
#include "korvelin/resource_path.h"
#include "scratch_folder.h"

namespace {

using schematics_test::readFile;
using Point = std::pair<int, int>;

std::string shipped(const char* name) {
  return readFile(korvelin::resource_path(std::string("./media/") + name));
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Wire ends, label points and component anchors of a legacy KiCad sheet.
struct KicadSheet {
  std::set<Point> wireEnds;
  std::map<std::string, Point> labels;      // net name -> point
  std::map<std::string, Point> components;  // reference -> anchor
  std::string page;
};

KicadSheet parseKicad(const std::string& text) {
  KicadSheet sheet;
  const auto all = lines(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::istringstream line(all[i]);
    std::string word;
    line >> word;
    if (word == "$Descr") line >> sheet.page;
    if (all[i] == "Wire Wire Line") {
      std::istringstream next(all.at(i + 1));
      int x1, y1, x2, y2;
      next >> x1 >> y1 >> x2 >> y2;
      sheet.wireEnds.insert({x1, y1});
      sheet.wireEnds.insert({x2, y2});
    }
    if (all[i].rfind("Text Label ", 0) == 0) {
      int x, y;
      std::istringstream(all[i].substr(11)) >> x >> y;
      sheet.labels[all.at(i + 1)] = {x, y};
    }
    if (word == "L") {
      std::string symbol, ref, p;
      int x, y;
      line >> symbol >> ref;
      std::istringstream(all.at(i + 2)) >> p >> x >> y;
      sheet.components[ref] = {x, y};
    }
  }
  return sheet;
}

class KicadTemplate : public ::testing::TestWithParam<const char*> {};

TEST_P(KicadTemplate, IsALegacySheetHeadWithOneDirective) {
  const std::string text = shipped(GetParam());
  const auto all = lines(text);
  ASSERT_GT(all.size(), 20u);
  EXPECT_EQ(all[0], "EESchema Schematic File Version 4");
  for (const char* lib : {"LIBS:Device", "LIBS:power", "LIBS:Simulation_SPICE"})
    EXPECT_EQ(count(text, std::string(lib) + "\n"), 1) << lib;
  EXPECT_EQ(count(text, "\nEELAYER END\n"), 1);
  EXPECT_EQ(count(text, "\n$EndDescr\n"), 1);
  EXPECT_NE(text.find("\nTitle \"Korvelin filter\"\n"), std::string::npos);
  EXPECT_EQ(count(text, "$Comp\n"), count(text, "$EndComp\n"));
  EXPECT_EQ(count(text, ".ac oct 10k 1 100k"), 1);
  EXPECT_EQ(text.find("$EndSCHEMATC"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Every source stands between its net's label and a ground symbol, joined by
// wires that end on the source's pins (200 mils above and below its anchor).
TEST_P(KicadTemplate, SourcesDriveSignalInAndSuppliesAgainstGround) {
  const KicadSheet sheet = parseKicad(shipped(GetParam()));
  const std::pair<const char*, const char*> sources[] = {
      {"V1", "SignalIn"}, {"V2", "V+"}, {"V3", "V-"}};
  for (const auto& [ref, net] : sources) {
    SCOPED_TRACE(ref);
    ASSERT_EQ(sheet.components.count(ref), 1u);
    ASSERT_EQ(sheet.labels.count(net), 1u);
    const auto [x, y] = sheet.components.at(ref);
    EXPECT_EQ(sheet.wireEnds.count({x, y - 200}), 1u);
    EXPECT_EQ(sheet.wireEnds.count({x, y + 200}), 1u);
    EXPECT_EQ(sheet.wireEnds.count(sheet.labels.at(net)), 1u);
  }
  int grounds = 0;
  for (const auto& [ref, anchor] : sheet.components) {
    // The drawings name their grounds #PWR0 and a number below 900.
    if (ref.rfind("#PWR", 0) == 0) {
      ++grounds;
      EXPECT_GE(std::stoi(ref.substr(4)), 900) << ref;
      EXPECT_EQ(sheet.wireEnds.count(anchor), 1u) << ref;
    }
    // Clear of the drawing area, which reaches x = 14450 with its labels.
    EXPECT_GT(anchor.first, 14500) << ref;
  }
  EXPECT_EQ(grounds, 3);
}

INSTANTIATE_TEST_SUITE_P(Shipped, KicadTemplate, ::testing::Values("head.txt", "bighead.txt"));

TEST(ShippedTemplates, LargerSheetForTheLargerDesigns) {
  EXPECT_EQ(parseKicad(shipped("head.txt")).page, "A3");
  EXPECT_EQ(parseKicad(shipped("bighead.txt")).page, "A0");
}

TEST(ShippedTemplates, LtspiceOpeningWithSourcesAndDirective) {
  const std::string text = shipped("shead.txt");
  const auto all = lines(text);
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], "Version 4");
  EXPECT_EQ(all[1].rfind("SHEET 1 ", 0), 0u);
  EXPECT_EQ(count(text, "!.ac oct 10k 1 100k\n"), 1);
  // Each source's + pin (16 below the anchor) carries its net, its - pin (96 below) ground.
  const std::regex symbol(R"(SYMBOL voltage (-?\d+) (-?\d+) R0\nSYMATTR InstName (V\d)\n)");
  std::map<std::string, Point> anchors;
  for (std::sregex_iterator it(text.begin(), text.end(), symbol), end; it != end; ++it)
    anchors[(*it)[3]] = {std::stoi((*it)[1]), std::stoi((*it)[2])};
  const std::pair<const char*, const char*> sources[] = {
      {"V1", "SignalIn"}, {"V2", "V+"}, {"V3", "V-"}};
  for (const auto& [ref, net] : sources) {
    SCOPED_TRACE(ref);
    ASSERT_EQ(anchors.count(ref), 1u);
    const auto [x, y] = anchors.at(ref);
    EXPECT_EQ(
        count(text, "FLAG " + std::to_string(x) + " " + std::to_string(y + 16) + " " + net + "\n"),
        1);
    EXPECT_EQ(count(text, "FLAG " + std::to_string(x) + " " + std::to_string(y + 96) + " 0\n"), 1);
    // Left of the drawings, whose input wire starts at x = -288.
    EXPECT_LT(x, -400);
  }
  EXPECT_NE(text.find("SYMATTR Value AC 1\n"), std::string::npos);
}

// The public entry finds the shipped templates beside the program.
TEST(ShippedTemplates, DrawScemeApUsesThemFromTheResourceFolder) {
  schematics_test::ScratchFolder out;
  const korvelin::TextTable table{
      {std::string("0"), std::string("10.0k"), std::string("10.0k"), std::string("11.2539n"),
       std::string("22.5079n")},
      {std::string("0"), std::string("11.2539n"), std::string("22.5079n"), std::string("10.0k"),
       std::string("10.0k")}};
  ASSERT_EQ(korvelin::drawScemeAP("sk", table, 2, "lp", "F", out.str(), "eeschema", 1000, 1, 2,
                                  {0.7071067811865474}, "but"),
            "");
  std::string expected = shipped("head.txt");
  expected.replace(expected.find(".ac oct 10k 1 100k"), 18, ".ac oct 10k 1 1000.0");
  const std::string written = readFile(out.path() / "F.sch");
  // The drawings sit between the template and the end marker.
  EXPECT_EQ(written.substr(0, expected.size()), expected);
  EXPECT_EQ(written.substr(written.size() - 12), "$EndSCHEMATC");
  ASSERT_EQ(korvelin::drawScemeAP("sk", table, 2, "bp", "F", out.str(), "spice", 1000, 1000, 10000,
                                  {0.7071067811865474}, "but"),
            "");
  std::string spice = shipped("shead.txt");
  spice.replace(spice.find(".ac oct 10k 1 100k"), 18, ".ac oct 10k 100.0 19000.0");
  EXPECT_EQ(readFile(out.path() / "F.asc").substr(0, spice.size()), spice);
}

}  // namespace
