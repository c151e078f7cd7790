// Every part of every design the program accepts lies on the sheet the file
// declares: component anchors, their fields and pins, wire ends, junctions,
// labels and notes, for all classes and topologies up to the order limit
// (band designs also as chains of band sections);
// and every such sheet has its supplies and ground flagged, shows no two
// texts on top of each other and no text over a part's body, in both KiCad
// formats, and stands on the smallest paper that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "createSchematics/detail/drawing_plan.h"
#include "kicad_drawn_sheet.h"
#include "kicad_fixture.h"
#include "korvelin/ladder_layout.h"
#include "numerics/ladder_synthesis.h"

namespace kicad_test {
namespace {

namespace kc = korvelin::testing::kicad;

struct BoundsCase {
  std::string arch;  // "sk", "mfb" or "lum"
  std::string fclass;
  int order;
  bool notches;  // sections drawn as notch stages (Chebyshev II, elliptic);
                 // for a ladder: series tanks for transmission zeros
  bool bandSections = false;  // a band design realised as `order` band sections
  // The gain parts a Sallen-Key or first-order stage's row holds: 2 an
  // amplifier, 1 a divider, 0 none (unity). Every other row holds nine
  // values, as many as a notch stage reads.
  int gainParts = 2;
  // A single supply: 0 none, 1 its reference alone, 2 buffered with
  // coupling capacitors at input and output.
  int single = 0;
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
  *os << c.arch << " " << c.fclass << " order " << c.order << (c.notches ? " with zeros" : "")
      << (c.bandSections ? " as band sections" : "") << ", " << c.gainParts << " gain parts"
      << (c.single == 1 ? ", single supply" : c.single == 2 ? ", single supply, buffered, coupled" : "");
}

// The band sections of such a case: every kind, each beside every other.
std::vector<korvelin::BandStage> bandStagesOf(const BoundsCase& c) {
  using korvelin::BandStage;
  constexpr BandStage kinds[] = {BandStage::mfbBandpass, BandStage::loopBandpass,
                                 BandStage::mfbBandpass, BandStage::notch,
                                 BandStage::skBandpass,  BandStage::mfbBandpass,
                                 BandStage::skBandpass,  BandStage::skBandpass,
                                 BandStage::notch,       BandStage::skBandpass,
                                 BandStage::loopBandpass};
  constexpr int kKindCount = static_cast<int>(std::size(kinds));
  std::vector<BandStage> stages;
  if (c.bandSections)
    for (int k = 0; k < c.order; ++k) stages.push_back(kinds[k % kKindCount]);
  return stages;
}

std::string caseName(const ::testing::TestParamInfo<BoundsCase>& info) {
  const auto& c = info.param;
  const char* zeros = c.arch == "lum" ? "_tanks" : "_notch";
  return (c.arch == "lum" ? std::string("ladder") : c.arch) + "_" + c.fclass +
         (c.notches ? zeros : "") + (c.bandSections ? "_sections" : "") + "_order" +
         std::to_string(c.order) + (c.gainParts == 2 ? "" : "_gainparts" + std::to_string(c.gainParts)) +
         (c.single == 0 ? "" : c.single == 1 ? "_single" : "_single_coupled");
}

// The table each drawing reads, with a value in every place it reads: the
// value's name, or `filler` everywhere when one is given.
TextTable tableFor(const BoundsCase& c, const std::string& filler = "") {
  const auto value = [&](std::size_t row, std::size_t e) {
    return korvelin::EngValue(filler.empty() ? valueAt(row, e) : filler);
  };
  if (c.arch == "lum") {
    const bool band = c.fclass == "bp" || c.fclass == "bs";
    const std::size_t entries =
        c.notches ? (band ? korvelin::ladder_layout::bandZeroLadderEntries(c.order)
                          : korvelin::ladder_layout::zeroLadderEntries(c.order))
                  : static_cast<std::size_t>(band ? 2 * c.order : c.order) + 2;
    TextTable table(1);
    for (std::size_t e = 0; e < entries; ++e) table[0].push_back(value(0, e));
    return table;
  }
  // Nine values a stage: as many as a notch stage reads, and more than any
  // other stage does. One stage a section and half, per chain; a band-stop
  // design adds its summing stage.
  const int chain = (c.order + 1) / 2;
  const bool band = c.fclass == "bp" || c.fclass == "bs";
  const std::size_t stages = c.bandSections ? static_cast<std::size_t>(c.order)
                             : (band ? 2 * chain : chain) + (c.fclass == "bs" ? 1 : 0);
  TextTable table(stages);
  for (std::size_t row = 0; row < stages; ++row)
    for (std::size_t e = 0; e <= 9; ++e) table[row].push_back(value(row, e));
  // The Sallen-Key and first-order rows hold their filter parts' values
  // (four, two) and the gain parts'.
  for (const auto& call : korvelin::detail::kicadDrawings(c.arch, c.fclass, table, c.order,
                                                          c.notches, 3, bandStagesOf(c)))
    if (call.drawing == korvelin::detail::Drawing::active_stage && (c.arch == "sk" || call.odd))
      table.at(static_cast<std::size_t>(call.stagenumber))
          .resize(static_cast<std::size_t>(1 + (call.odd ? 2 : 4) + c.gainParts));
  return table;
}

std::vector<BoundsCase> allCases() {
  const int orders[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 24, 25, 26, 27, 29,
                        30, 42, 46, 47, 48, 49, 74, 75, 76, 90, 91, 92, 93, 99, korvelin::kMaxOrder};
  std::vector<BoundsCase> cases;
  for (const char* fclass : {"lp", "hp", "bp", "bs"})
    for (int order : orders) {
      for (const char* arch : {"sk", "mfb"})
        for (bool notches : {false, true}) cases.push_back({arch, fclass, order, notches});
      cases.push_back({"lum", fclass, order, false});
      if (order <= numerics::kMaxZeroLadderOrder) cases.push_back({"lum", fclass, order, true});
      if (std::string(fclass) == "bp" || std::string(fclass) == "bs")
        cases.push_back({"mfb", fclass, order, false, true});
    }
  // The Sallen-Key and first-order stages at unity and as dividers, beside
  // amplifying first-order stages; single supplies, with and without the
  // buffer and coupling block.
  for (const char* fclass : {"lp", "hp"}) {
    cases.push_back({"mfb", fclass, 1, false, false, 1, 1});
    for (int order : {1, 2, 3, 4, 5, 7, 12, 13})
      for (int gain : {0, 1}) cases.push_back({"sk", fclass, order, false, false, gain});
    for (int order : {1, 2, 3, 6, 13, 25})
      for (const char* arch : {"sk", "mfb"})
        for (int single : {1, 2}) cases.push_back({arch, fclass, order, false, false, 2, single});
    cases.push_back({"sk", fclass, 5, true, false, 2, 2});
  }
  for (const char* fclass : {"bp", "bs"})
    for (int order : {2, 4, 7})
      for (int single : {1, 2}) {
        cases.push_back({"sk", fclass, order, false, false, 2, single});
        cases.push_back({"sk", fclass, order, true, false, 2, single});
        cases.push_back({"mfb", fclass, order, false, true, 2, single});
      }
  return cases;
}

struct Paper {
  long long width = 0, height = 0;
};

// Every point a record of the sheet places, with the line that places it.
struct Placed {
  long long x, y;
  std::string line;
};

std::vector<Placed> placedPoints(const std::string& text, Paper& paper) {
  std::vector<Placed> points;
  std::istringstream in(text);
  std::string line, previous;
  const auto add = [&](std::istringstream& numbers, const std::string& from, int count) {
    for (int i = 0; i < count; ++i) {
      long long x = 0, y = 0;
      numbers >> x >> y;
      points.push_back({x, y, from});
    }
  };
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "$Descr") {
      words >> skip >> paper.width >> paper.height;
    } else if (word == "P" || line.rfind("Connection ~ ", 0) == 0) {
      if (word != "P") words >> skip;
      add(words, line, 1);
    } else if (word == "F" && line.find('"') != std::string::npos) {
      // F n "text" H x y ...
      std::istringstream rest(line.substr(line.find('"', line.find('"') + 1) + 1));
      rest >> skip;
      add(rest, line, 1);
    } else if (line.rfind("Text ", 0) == 0) {
      words >> skip;
      add(words, line, 1);
    } else if (previous == "Wire Wire Line") {
      std::istringstream wire(line);
      add(wire, line, 2);
    }
    previous = line;
  }
  return points;
}

// The files of the design as the assembly writes them in `app` ("eeschema"
// or "kicad_sch") on an A4 head, by their suffixes; none (and a failure)
// when the assembly reports one.
std::map<std::string, std::string> drawnFiles(const BoundsCase& c, const std::string& app,
                                              const std::string& filler = "") {
  schematics_test::ScratchFolder folder;
  schematics_test::writeFile(folder.path() / "media" / "head.txt",
                             "HEAD\n$Descr A4 11693 8268\nencoding utf-8\n");
  const auto locate = [&](std::string_view relative) { return folder.path() / relative; };
  korvelin::DesignNotes notes;
  notes.bandStages = bandStagesOf(c);
  if (c.single != 0) {
    notes.supply.kind = korvelin::SupplyKind::single;
    notes.supply.volts = 5;
    notes.supply.buffered = notes.supply.coupled = c.single == 2;
    notes.supply.inputCoupling = notes.supply.outputCoupling = 1e-6;
    notes.supply.bias = notes.supply.load = 100e3;
  }
  const std::string answer = korvelin::detail::drawScemeAP(
      locate, c.arch, tableFor(c, filler), c.order, c.fclass, "F", folder.str(),
      app, 1000, 1000, 2000, {}, c.notches ? "ell" : "but", {}, notes);
  if (!answer.empty()) {
    ADD_FAILURE() << answer;
    return {};
  }
  std::map<std::string, std::string> files;
  for (const char* suffix : {".sch", "-cache.lib", ".kicad_sch"})
    if (schematics_test::fs::exists(folder.path() / ("F" + std::string(suffix))))
      files[suffix] = schematics_test::readFile(folder.path() / ("F" + std::string(suffix)));
  return files;
}

// The design's .sch, or "" (and a failure) when the assembly reports one.
std::string drawnSheet(const BoundsCase& c, const std::string& filler = "") {
  auto files = drawnFiles(c, "eeschema", filler);
  return files.count(".sch") ? files[".sch"] : "";
}

class SheetBounds : public ::testing::TestWithParam<BoundsCase> {};

// KiCad draws its frame 10 mm (about 400 mils) inside the paper's edge and
// its title block in the frame's lower right corner; the drawing stays inside
// the frame and off the title block.
TEST_P(SheetBounds, EveryRecordLiesInsideTheFrameOfTheDeclaredSheet) {
  const auto& c = GetParam();
  const std::string text = drawnSheet(c);
  ASSERT_FALSE(text.empty());
  Paper paper;
  auto points = placedPoints(text, paper);
  ASSERT_GT(paper.width, 0);
  ASSERT_GT(points.size(), 20u);
  // What KiCad's rules check asks of every design: no pin left alone, and a
  // flag driving ground and every supply net the design has (a single
  // supply has no "V-": the op-amps' negative supply pins are on ground).
  const kc::Netlist netlist(kc::readSheet(text));
  EXPECT_TRUE(netlist.lonePins().empty());
  for (const char* net : {"GND", "V+", "V-"}) {
    const auto found = netlist.netNamed(net);
    const bool supplied = c.arch != "lum" && (c.single == 0 || std::string(net) != "V-");
    EXPECT_EQ(found.has_value(), supplied || std::string(net) == "GND") << net;
    if (found) {
      EXPECT_EQ(netlist.nets()[*found].names.count("PWR_FLAG"), 1u) << net;
    }
  }
  // The pins, which stand off their symbols' anchors.
  for (const auto& component : netlist.sheet().components)
    for (const auto& pin : component.pins)
      points.push_back({pin.at.x, pin.at.y, component.reference + " pin " + pin.name});
  constexpr long long kFrame = 400, kTitleWidth = 4300, kTitleHeight = 1300;
  const auto onTitleBlock = [&](const Placed& p) {
    return p.x > paper.width - kFrame - kTitleWidth && p.y > paper.height - kFrame - kTitleHeight;
  };
  int outside = 0;
  for (const auto& p : points)
    if (p.x < kFrame || p.y < kFrame || p.x > paper.width - kFrame ||
        p.y > paper.height - kFrame || onTitleBlock(p))
      if (++outside <= 3)
        ADD_FAILURE() << "(" << p.x << ", " << p.y << ") off the " << paper.width << " x "
                      << paper.height << " sheet: " << p.line;
  EXPECT_EQ(outside, 0);
}

// A shown reference or value text as KiCad draws it, as wide as its
// characters.
struct TextBox {
  long long left, top, right, bottom;
  std::string text;
};

// KiCad's 50-mil stroke font measured about 21 mils a digit on screen; 30
// leaves room for wider letters and the pen.
constexpr long long kCharWidth = 30, kHalfHeight = 30;

std::vector<TextBox> shownTexts(const kc::Sheet& sheet) {
  std::vector<TextBox> boxes;
  for (const auto& c : sheet.components)
    for (const auto& [name, justify] : c.shownJustify) {
      const std::string& text = name == "Reference" ? c.reference : c.value;
      const kc::Point at = c.textAt.at(name);
      const long long width = kCharWidth * static_cast<long long>(text.size());
      const long long left =
          justify == 'L' ? at.x : justify == 'R' ? at.x - width : at.x - width / 2;
      boxes.push_back({left, at.y - kHalfHeight, left + width, at.y + kHalfHeight, text});
    }
  return boxes;
}

class SheetTexts : public ::testing::TestWithParam<BoundsCase> {};

// No two shown texts of a design overlap, with every value as long as the
// engine's longest ("227.4144n"), so that no value can be misread for its
// neighbour's.
TEST_P(SheetTexts, NoTwoShownTextsOverlap) {
  const std::string text = drawnSheet(GetParam(), "227.4144n");
  ASSERT_FALSE(text.empty());
  const auto boxes = shownTexts(kc::readSheet(text));
  ASSERT_GT(boxes.size(), 4u);
  int overlaps = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const auto& a = boxes[i];
      const auto& b = boxes[j];
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
        if (++overlaps <= 3)
          ADD_FAILURE() << "\"" << a.text << "\" at (" << a.left << ", " << a.top
                        << ") overlaps \"" << b.text << "\" at (" << b.left << ", " << b.top << ")";
    }
  EXPECT_EQ(overlaps, 0);
}

namespace kg = korvelin::testing::kicad;

// Both formats of a design, read as geometry; none (and a failure) where the
// assembly reports one.
std::vector<std::pair<std::string, kg::DrawnSheet>> drawnFormats(const BoundsCase& c,
                                                                  const std::string& filler = "") {
  std::vector<std::pair<std::string, kg::DrawnSheet>> sheets;
  auto legacy = drawnFiles(c, "eeschema", filler);
  auto sexpr = drawnFiles(c, "kicad_sch", filler);
  if (legacy.count(".sch") == 0 || legacy.count("-cache.lib") == 0 || sexpr.count(".kicad_sch") == 0)
    return sheets;
  sheets.emplace_back(".sch", kg::drawnLegacySheet(legacy[".sch"], legacy["-cache.lib"]));
  sheets.emplace_back(".kicad_sch", kg::drawnSexprSheet(sexpr[".kicad_sch"]));
  return sheets;
}

class SheetDrawing : public ::testing::TestWithParam<BoundsCase> {};

// No label, field or note text of a design lies over another text or over a
// part's body (its symbol's graphics, where it stands; wires and pins are
// none), in either format, with every value as long as the engine's longest.
TEST_P(SheetDrawing, NoTextCoversAnotherTextOrAPartsBody) {
  const auto formats = drawnFormats(GetParam(), "227.4144n");
  ASSERT_EQ(formats.size(), 2u);
  for (const auto& [format, sheet] : formats) {
    ASSERT_GT(sheet.texts.size(), 4u) << format;
    ASSERT_GT(sheet.bodies.size(), 4u) << format;
    int faults = 0;
    for (std::size_t i = 0; i < sheet.texts.size(); ++i) {
      const auto& a = sheet.texts[i];
      for (std::size_t j = i + 1; j < sheet.texts.size(); ++j)
        if (kg::overlap(a.box, sheet.texts[j].box) && ++faults <= 4)
          ADD_FAILURE() << format << ": \"" << a.text << "\" (" << a.owner << ") at " << a.box
                        << " overlaps \"" << sheet.texts[j].text << "\" ("
                        << sheet.texts[j].owner << ") at " << sheet.texts[j].box;
      for (const auto& body : sheet.bodies)
        if (kg::covers(body, a.box) && ++faults <= 4)
          ADD_FAILURE() << format << ": \"" << a.text << "\" (" << a.owner << ") at " << a.box
                        << " lies over the body of " << body.owner;
    }
    EXPECT_EQ(faults, 0) << format;
  }
}

// KiCad's default drawing sheet: a frame 10 mm inside the paper's edge with a
// 2 mm band of grid marks, and the title block in its lower right corner,
// 110 mm by 34 mm from the frame's corner (mils, rounded outwards).
constexpr long long kBorder = 473, kTitleLeft = 4725, kTitleTop = 1733;

kg::Box titleBlockOf(long long width, long long height) {
  return {width - kTitleLeft, height - kTitleTop, width - 394, height - 394};
}

// An extent fits a paper inside its frame and clear of its title block.
bool fitsOn(const kg::Box& extent, long long width, long long height) {
  return extent.left >= kBorder && extent.top >= kBorder && extent.right <= width - kBorder &&
         extent.bottom <= height - kBorder &&
         !kg::overlap(extent, titleBlockOf(width, height));
}

// A design stands on the smallest standard paper its drawing fits: it fits
// the one its file declares, not the next smaller, and nothing it draws
// comes near the title block.
TEST_P(SheetDrawing, StandsOnTheSmallestPaperItFits) {
  constexpr std::array<std::array<long long, 2>, 5> kPapers = {
      {{11693, 8268}, {16535, 11693}, {23386, 16535}, {33110, 23386}, {46811, 33110}}};
  const auto formats = drawnFormats(GetParam());
  ASSERT_EQ(formats.size(), 2u);
  for (const auto& [format, sheet] : formats) {
    const auto paper = std::find_if(kPapers.begin(), kPapers.end(), [&](const auto& p) {
      return p[0] == sheet.width && p[1] == sheet.height;
    });
    ASSERT_NE(paper, kPapers.end()) << format << " on " << sheet.paper;
    const kg::Box extent = kg::extentOf(sheet);
    EXPECT_TRUE(fitsOn(extent, (*paper)[0], (*paper)[1]))
        << format << ": the drawing " << extent << " does not fit " << sheet.paper;
    if (paper != kPapers.begin()) {
      const auto& smaller = *(paper - 1);
      EXPECT_FALSE(fitsOn(extent, smaller[0], smaller[1]))
          << format << ": the drawing " << extent << " on " << sheet.paper
          << " would fit the next smaller paper";
    }
    const kg::Box title = titleBlockOf(sheet.width, sheet.height);
    for (const auto& t : sheet.texts)
      EXPECT_FALSE(kg::overlap(t.box, title)) << format << ": \"" << t.text << "\" at " << t.box;
    for (const auto& p : sheet.points)
      EXPECT_FALSE(p.x >= title.left && p.y >= title.top) << format << ": (" << p.x << ", " << p.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, SheetBounds, ::testing::ValuesIn(allCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Designs, SheetTexts, ::testing::ValuesIn(allCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Designs, SheetDrawing, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace kicad_test
