#include "kicad_sheet.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "kicad_ladder_layout.h"
#include "kicad_sheet_lists.h"
#include "kicad_stage_tables.h"

namespace korvelin::kicad {
namespace {

constexpr std::array<Paper, 5> kPapers = {{
    {"A4", 11693, 8268},
    {"A3", 16535, 11693},
    {"A2", 23386, 16535},
    {"A1", 33110, 23386},
    {"A0", 46811, 33110},
}};

// KiCad draws its frame 10 mm inside the paper edge and the title block in
// the lower right corner above that frame; the drawing stays clear of both.
constexpr int kFrame = 400;
constexpr int kTitleBlockHeight = 1400;

// A stage cell spans x = 900 ... 5250 and its neighbour starts where it ends;
// the last column's output label runs some 600 mils further. Row r spans
// y = 650 ... 2900 (+ 2100 r): the notch stage's feedback path and fields at
// the top, the ground symbols at the bottom.
constexpr int kCellLeft = 900;
constexpr int kOutputLabelRun = 600;
constexpr int kRowBottom = 2900;

// The sources (and their flags and labels) stand in one column from
// y = 1200 to the sweep directive at 4800; their value texts reach ~500 mils
// right of the column.
constexpr int kSourceGap = 500;
constexpr int kSourceBottom = 4850;
constexpr int kSourceRight = 550;

int cellsOf(const std::string& fclass, int order) {
  const int n = (order + 1) / 2;  // stages per chain
  if (fclass == "lp" || fclass == "hp") return n;
  if (fclass == "bp") return 2 * n;
  if (fclass == "bs") return -1;  // depends on the columns: see bandStopCells
  throw std::invalid_argument("unknown filter class '" + fclass + "'");
}

// A band-stop design starts its highpass chain on a new row and ends with
// the summing stage.
int bandStopCells(int order, int columns) {
  const int n = (order + 1) / 2;
  const int highStart = (n + columns - 1) / columns * columns;
  return highStart + n + 1;
}

bool fits(const Paper& paper, int right, int bottom) {
  return right <= paper.width - kFrame && bottom <= paper.height - kFrame - kTitleBlockHeight;
}

SheetLayout onSmallestPaper(SheetLayout layout) {
  const int right = layout.sourceX + kSourceRight;
  const int bottom = std::max(layout.drawingBottom, kSourceBottom);
  for (const auto& paper : kPapers)
    if (fits(paper, right, bottom)) {
      layout.paper = paper;
      return layout;
    }
  throw std::invalid_argument("the drawing is larger than the largest sheet");
}

SheetLayout activeLayout(const std::string& fclass, int order, std::size_t bandSections) {
  const int fixedCells =
      bandSections > 0 ? static_cast<int>(bandSections) : cellsOf(fclass, order);
  const int least = std::max(1, std::min(3, fixedCells < 0 ? 3 : fixedCells));
  for (int columns = least;; ++columns) {
    const int cells = fixedCells < 0 ? bandStopCells(order, columns) : fixedCells;
    const int rows = (cells + columns - 1) / columns;
    SheetLayout layout;
    layout.columns = columns;
    layout.drawingRight = kCellLeft + kColumnPitch * columns + kOutputLabelRun;
    layout.drawingBottom = kRowBottom + kActiveRowPitch * (rows - 1);
    layout.sourceX = layout.drawingRight + kSourceGap;
    if (fits(kPapers.back(), layout.sourceX + kSourceRight, layout.drawingBottom))
      return onSmallestPaper(layout);
    if (layout.sourceX > kPapers.back().width)
      throw std::invalid_argument("the drawing is larger than the largest sheet");
  }
}

// The ladder's rows are as wide as its slots (the load resistor's label
// included); arm k of an order-n ladder stands in slot k.
SheetLayout ladderLayout(const std::string& fclass, int order) {
  const auto& frame = frameOf(fclass);
  const int rows = loadSpot(order).row + 1;
  SheetLayout layout;
  layout.drawingRight = kLadderFirstX + kLadderPitch * 14 + kOutputLabelRun;
  layout.drawingBottom = frame.ground + 250 + frame.rowPitch * (rows - 1);
  layout.sourceX = layout.drawingRight + kSourceGap;
  return onSmallestPaper(layout);
}

}  // namespace

SheetLayout sheetLayout(const std::string& arch, const std::string& fclass, int order,
                        std::size_t bandSections) {
  // An order below 1 draws nothing; the drawing itself says why.
  if (arch == "lum") return ladderLayout(fclass, std::max(order, 1));
  if (arch != "sk" && arch != "mfb")
    throw std::invalid_argument("unknown filter topology '" + arch + "'");
  return activeLayout(fclass, std::max(order, 1), bandSections);
}

std::string withPaper(std::string text, const Paper& paper) {
  const std::string record = "$Descr ";
  std::size_t at = text.rfind("\n" + record);
  at = text.compare(0, record.size(), record) == 0 ? 0 : (at == std::string::npos ? at : at + 1);
  if (at == std::string::npos) return text;
  const std::size_t end = text.find('\n', at);
  text.replace(at, end == std::string::npos ? std::string::npos : end - at,
               record + paper.name + " " + std::to_string(paper.width) + " " +
                   std::to_string(paper.height));
  return text;
}

}  // namespace korvelin::kicad
