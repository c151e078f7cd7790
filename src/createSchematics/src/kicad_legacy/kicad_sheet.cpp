#include "kicad_sheet.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>

#include "kicad_sheet_lists.h"

namespace korvelin::kicad {
namespace {

constexpr std::array<Paper, 5> kPapers = {{
    {"A4", 11693, 8268},
    {"A3", 16535, 11693},
    {"A2", 23386, 16535},
    {"A1", 33110, 23386},
    {"A0", 46811, 33110},
}};

// KiCad's default drawing sheet: a frame 10 mm inside the paper's edge with
// a 2 mm band of grid marks inside it, and the title block in the frame's
// lower right corner, 110 mm wide and 34 mm high from the frame's corner.
// In mils, rounded outwards.
constexpr int kBorder = 473;
constexpr int kTitleFromRight = 4725;
constexpr int kTitleFromBottom = 1733;

// The sources stand this far right of the drawing.
constexpr int kSourceGap = 500;
constexpr int kGrid = 50;

}  // namespace

bool fitsOn(const Paper& paper, const Extent& extent) {
  if (extent.empty) return true;
  const bool inFrame = extent.left >= kBorder && extent.top >= kBorder &&
                       extent.right <= paper.width - kBorder &&
                       extent.bottom <= paper.height - kBorder;
  const bool clearOfTitle = extent.right <= paper.width - kTitleFromRight ||
                            extent.bottom <= paper.height - kTitleFromBottom;
  return inFrame && clearOfTitle;
}

std::vector<int> columnChoices(const std::string& arch, const std::string& fclass, int order,
                               std::size_t bandSections) {
  if (arch == "lum") return {3};
  if (arch != "sk" && arch != "mfb")
    throw std::invalid_argument("unknown filter topology '" + arch + "'");
  const int chain = (std::max(order, 1) + 1) / 2;
  int stages = 0;
  if (bandSections > 0) stages = static_cast<int>(bandSections);
  else if (fclass == "lp" || fclass == "hp") stages = chain;
  else if (fclass == "bp") stages = 2 * chain;
  else if (fclass == "bs") stages = 2 * chain + 1;
  else throw std::invalid_argument("unknown filter class '" + fclass + "'");
  std::vector<int> columns;
  for (int c = 1; c <= stages; ++c) columns.push_back(c);
  return columns;
}

int sourceColumnBeside(const std::string& stages) {
  const Extent extent = drawnExtent(stages);
  const long long right = extent.empty ? 0 : extent.right;
  return static_cast<int>((right + kSourceGap + kGrid - 1) / kGrid * kGrid);
}

SheetChoice smallestSheet(const std::function<std::string(int columns)>& assemble,
                          const std::vector<int>& columns) {
  // Each arrangement drawn and measured once, when first asked for.
  std::map<int, std::pair<std::string, Extent>> drawn;
  const auto arrangement = [&](int c) -> const std::pair<std::string, Extent>& {
    auto found = drawn.find(c);
    if (found == drawn.end()) {
      std::string text = assemble(c);
      const Extent extent = drawnExtent(text);
      found = drawn.emplace(c, std::make_pair(std::move(text), extent)).first;
    }
    return found->second;
  };
  std::vector<int> widestFirst(columns);
  std::sort(widestFirst.rbegin(), widestFirst.rend());
  for (const auto& paper : kPapers)
    for (int c : widestFirst) {
      // Columns that span more than the paper's width need not be drawn.
      if (kColumnPitch * (c - 1) > paper.width) continue;
      const auto& [text, extent] = arrangement(c);
      if (fitsOn(paper, extent)) return {paper, c, withPaper(text, paper)};
    }
  throw std::invalid_argument("the drawing is larger than the largest sheet");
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
