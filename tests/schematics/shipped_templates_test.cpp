// The templates shipped in media/ and what the writer completes them with: a
// sheet head that names its paper, a source column whose sources drive the
// shared nets with a power flag on every supply net and on ground, and a
// cache library beside the schematic holding every symbol it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "createSchematics/createSchematics.h"
#include "kicad_netlist.h"
#include "korvelin/resource_path.h"
#include "scratch_folder.h"

namespace {

using schematics_test::readFile;
using Point = std::pair<int, int>;
namespace kc = korvelin::testing::kicad;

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

TEST(ShippedTemplates, KicadHeadIsALegacySheetHeadAndNothingElse) {
  const std::string text = shipped("head.txt");
  const auto all = lines(text);
  ASSERT_GT(all.size(), 10u);
  EXPECT_EQ(all[0], "EESchema Schematic File Version 4");
  for (const char* lib : {"LIBS:Device", "LIBS:power", "LIBS:Simulation_SPICE"})
    EXPECT_EQ(count(text, std::string(lib) + "\n"), 1) << lib;
  EXPECT_EQ(count(text, "\nEELAYER END\n"), 1);
  EXPECT_EQ(count(text, "\n$Descr "), 1);
  EXPECT_EQ(all.back(), "$EndDescr");
  EXPECT_NE(text.find("\nTitle \"Korvelin filter\"\n"), std::string::npos);
  EXPECT_EQ(text.find("$Comp"), std::string::npos);
  EXPECT_EQ(text.find("$EndSCHEMATC"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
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

const korvelin::TextTable kSecondOrder{
    {std::string("0"), std::string("10.0k"), std::string("10.0k"), std::string("11.2539n"),
     std::string("22.5079n")},
    {std::string("0"), std::string("11.2539n"), std::string("22.5079n"), std::string("10.0k"),
     std::string("10.0k")}};
const korvelin::TextTable kLadder{{std::string("50"), std::string("3.18n"),
                                   std::string("15.9m"), std::string("50")}};

// A design written through the public entry, from the shipped templates.
struct Written {
  std::string sch, cache;
};
Written writeDesign(const std::string& arch, const korvelin::TextTable& table, int order) {
  schematics_test::ScratchFolder out;
  EXPECT_EQ(korvelin::drawScemeAP(arch, table, order, "lp", "F", out.str(), "eeschema", 1000, 1, 2,
                                  {0.7071067811865474}, "but"),
            "");
  return {readFile(out.path() / "F.sch"), readFile(out.path() / "F-cache.lib")};
}

// The public entry finds the shipped templates beside the program.
TEST(ShippedTemplates, DrawScemeApUsesThemFromTheResourceFolder) {
  const std::string head = shipped("head.txt");
  const std::string written = writeDesign("sk", kSecondOrder, 2).sch;
  // The head, with the paper the design needs, then sources and drawings.
  const auto descr = head.find("$Descr ");
  EXPECT_EQ(written.substr(0, descr), head.substr(0, descr));
  EXPECT_EQ(written.substr(descr, written.find('\n', descr) - descr), "$Descr A4 11693 8268");
  const auto rest = head.find("\nencoding");
  EXPECT_EQ(written.substr(written.find("\nencoding"), head.size() - rest), head.substr(rest));
  EXPECT_EQ(count(written, "\n.ac dec 100 10.0 100000.0\n"), 1);
  EXPECT_EQ(written.substr(written.size() - 12), "$EndSCHEMATC");
  schematics_test::ScratchFolder out;
  ASSERT_EQ(korvelin::drawScemeAP("sk", kSecondOrder, 2, "bp", "F", out.str(), "spice", 1000, 1000,
                                  10000, {0.7071067811865474}, "but"),
            "");
  std::string spice = shipped("shead.txt");
  spice.replace(spice.find(".ac oct 10k 1 100k"), 18, ".ac dec 100 10.0 1000000.0");
  EXPECT_EQ(readFile(out.path() / "F.asc").substr(0, spice.size()), spice);
}

const kc::Component& component(const kc::Netlist& n, const std::string& reference) {
  const auto found = n.componentsNamed(reference);
  if (found.size() != 1) throw std::runtime_error("not one " + reference);
  return n.sheet().components[found.front()];
}

struct SourceCase {
  const char* reference;
  const char* symbol;
  const char* model;
  const char* net;
};

// Every source stands between its net's label and ground, with the simulator
// fields of an AC source of 1 V and the two 15 V supplies; a flag drives
// every supply net and ground, so the rules check finds no undriven power pin.
TEST(ShippedTemplates, SourcesDriveSignalInAndSuppliesAgainstGroundWithFlags) {
  const kc::Netlist n(kc::readSheet(writeDesign("sk", kSecondOrder, 2).sch));
  const SourceCase cases[] = {{"V1", "VSIN", "dc 0 ac 1", "SignalIn"},
                              {"V2", "VDC", "dc 15", "V+"},
                              {"V3", "VDC", "dc -15", "V-"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    const auto& source = component(n, c.reference);
    EXPECT_EQ(source.library + ":" + source.symbol, std::string("Simulation_SPICE:") + c.symbol);
    EXPECT_EQ(source.namedFields.at("Spice_Primitive"), "V");
    EXPECT_EQ(source.namedFields.at("Spice_Model"), c.model);
    EXPECT_EQ(source.namedFields.at("Spice_Netlist_Enabled"), "Y");
    EXPECT_EQ(n.netOf(c.reference, "1"), n.netNamed(c.net));
    EXPECT_EQ(n.netOf(c.reference, "2"), n.netNamed("GND"));
  }
  for (const char* net : {"V+", "V-", "GND"}) {
    const auto found = n.netNamed(net);
    ASSERT_TRUE(found) << net;
    EXPECT_EQ(n.nets()[*found].names.count("PWR_FLAG"), 1u) << net;
  }
  EXPECT_EQ(n.nets()[*n.netNamed("SignalIn")].names.count("PWR_FLAG"), 0u);
  EXPECT_TRUE(n.lonePins().empty());
  EXPECT_TRUE(n.unmarkedTees().empty());
}

// A ladder has no op-amp and so no supplies: the AC source alone, and ground flagged.
TEST(ShippedTemplates, LadderHasTheSignalSourceAlone) {
  const Written w = writeDesign("lum", kLadder, 2);
  const kc::Netlist n(kc::readSheet(w.sch));
  EXPECT_EQ(component(n, "V1").symbol, "VSIN");
  EXPECT_TRUE(n.componentsNamed("V2").empty());
  EXPECT_TRUE(n.componentsNamed("V3").empty());
  EXPECT_FALSE(n.netNamed("V+"));
  EXPECT_FALSE(n.netNamed("V-"));
  EXPECT_EQ(n.nets()[*n.netNamed("GND")].names.count("PWR_FLAG"), 1u);
  EXPECT_EQ(w.cache.find("OPAMP"), std::string::npos);
  EXPECT_EQ(w.cache.find("VDC"), std::string::npos);
}

// The symbols a cache library defines, by the name the schematic uses, with
// their pin points.
std::map<std::string, std::set<kc::Point>> cachedSymbols(const std::string& cache) {
  std::map<std::string, std::set<kc::Point>> symbols;
  std::string current;
  for (const auto& line : lines(cache)) {
    std::istringstream in(line);
    std::string word, name;
    in >> word;
    if (word == "DEF") {
      in >> name;
      current = name;
      symbols[current];
    } else if (word == "X") {
      std::string pinName, number;
      long long x = 0, y = 0;
      in >> pinName >> number >> x >> y;
      symbols[current].insert({x, y});
    }
  }
  return symbols;
}

// Every symbol the schematic names, and no other, is in its cache library,
// under the name KiCad looks for ("Device_R" for "Device:R"), with its pins
// where the schematic's wiring expects them.
TEST(ShippedTemplates, CacheLibraryHoldsEverySymbolTheSchematicUses) {
  for (const auto& [arch, table, order] :
       {std::tuple{"sk", kSecondOrder, 2}, std::tuple{"lum", kLadder, 2}}) {
    SCOPED_TRACE(arch);
    const Written w = writeDesign(arch, table, order);
    EXPECT_EQ(w.cache.rfind("EESchema-LIBRARY Version 2.4\n", 0), 0u);
    EXPECT_EQ(w.cache.substr(w.cache.size() - 13), "#End Library\n");
    std::set<std::string> used;
    for (const auto& c : kc::readSheet(w.sch).components) used.insert(c.library + ":" + c.symbol);
    const auto cached = cachedSymbols(w.cache);
    EXPECT_EQ(cached.size(), used.size());
    for (const auto& symbol : used) {
      SCOPED_TRACE(symbol);
      std::string name = symbol;
      name[name.find(':')] = '_';
      ASSERT_EQ(cached.count(name), 1u);
      const auto expected = kc::libraryPinPoints(symbol);
      EXPECT_EQ(cached.at(name), std::set<kc::Point>(expected.begin(), expected.end()));
    }
  }
}

}  // namespace
