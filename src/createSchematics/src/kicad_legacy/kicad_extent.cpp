#include "kicad_extent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "kicad_symbol_cache.h"

namespace korvelin::kicad {
namespace {

// The leading numbers of `text`, up to the first word that is none.
std::vector<double> leadingNumbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> numbers;
  for (double n = 0; in >> n;) numbers.push_back(n);
  return numbers;
}

// A symbol's drawing in library coordinates (y upwards): each graphic's and
// pin's box, all units together.
Extent symbolBox(std::istringstream& definition) {
  Extent box;
  const auto addCorners = [&](double x1, double y1, double x2, double y2) {
    box.add(std::llround(x1), std::llround(y1));
    box.add(std::llround(x2), std::llround(y2));
  };
  for (std::string line; std::getline(definition, line) && line != "ENDDRAW";) {
    if (line.size() < 3 || line[1] != ' ') continue;
    const char kind = line[0];
    std::istringstream words(line.substr(2));
    if (kind == 'X') {
      // X name number x y length direction ...
      std::string name, number, direction;
      double x = 0, y = 0, length = 0;
      words >> name >> number >> x >> y >> length >> direction;
      const double dx = direction == "R" ? 1 : direction == "L" ? -1 : 0;
      const double dy = direction == "U" ? 1 : direction == "D" ? -1 : 0;
      addCorners(x, y, x + dx * length, y + dy * length);
      continue;
    }
    const auto n = leadingNumbers(line.substr(2));
    if (kind == 'S' && n.size() >= 4) addCorners(n[0], n[1], n[2], n[3]);
    // A circle, or an arc taken as its whole circle.
    if ((kind == 'C' || kind == 'A') && n.size() >= 3)
      addCorners(n[0] - n[2], n[1] - n[2], n[0] + n[2], n[1] + n[2]);
    if (kind == 'P' && !n.empty()) {
      const auto count = static_cast<std::size_t>(n[0]);
      for (std::size_t k = 0; k < count && 5 + 2 * k < n.size(); ++k)
        addCorners(n[4 + 2 * k], n[5 + 2 * k], n[4 + 2 * k], n[5 + 2 * k]);
    }
  }
  return box;
}

// The cache's symbols by their names there ("Device_R" for "Device:R").
std::map<std::string, Extent> symbolBoxes(const std::string& cache) {
  std::map<std::string, Extent> boxes;
  std::istringstream in(cache);
  std::string name;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("# ") && line.size() > 2) name = line.substr(2);
    if (line == "DRAW" && !name.empty()) boxes[name] = symbolBox(in);
  }
  return boxes;
}

using Matrix = std::array<double, 4>;

std::pair<double, double> turned(const Matrix& m, double x, double y) {
  return {m[0] * x + m[1] * y, m[2] * x + m[3] * y};
}

// A text's box: `hj` 'L', 'C' or 'R', `vj` 'T', 'C' or 'B' as written,
// `upright` for text that reads upwards; its corners turned by `m` about the
// point (x, y) where it shows.
Extent textBox(double x, double y, const std::string& text, double size, bool upright, char hj,
               char vj, const Matrix& m) {
  const double w = kCharWidthPerSize * size * static_cast<double>(text.size());
  const double h = kLineHeightPerSize * size;
  const double x0 = hj == 'L' ? 0 : hj == 'R' ? -w : -w / 2;
  const double y0 = vj == 'T' ? 0 : vj == 'B' ? -h : -h / 2;
  Extent box;
  for (double dx : {x0, x0 + w})
    for (double dy : {y0, y0 + h}) {
      const auto [tx, ty] = turned(m, upright ? dy : dx, upright ? -dx : dy);
      box.add(std::llround(x + tx), std::llround(y + ty));
    }
  return box;
}

constexpr Matrix kUnturned = {1, 0, 0, 1};

struct Component {
  std::string symbol;
  long long x = 0, y = 0;
  std::vector<std::string> fields;
  std::vector<double> matrix;
};

// A shown field: F n "text" orientation x y size flags justify style ...,
// its position as written turned about the component's anchor.
Extent fieldBox(const std::string& line, const Component& c, const Matrix& m) {
  const auto open = line.find('"');
  const auto close = line.find('"', open + 1);
  if (close == std::string::npos) return {};
  const std::string text = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  char orientation = 'H';
  double x = 0, y = 0, size = 0;
  std::string flags, justify, style;
  rest >> orientation >> x >> y >> size >> flags >> justify >> style;
  if (!rest || text.empty() || flags.back() == '1') return {};
  const auto [sx, sy] = turned(m, x - static_cast<double>(c.x), y - static_cast<double>(c.y));
  return textBox(static_cast<double>(c.x) + sx, static_cast<double>(c.y) + sy, text, size,
                 orientation == 'V', justify[0], style[0], m);
}

Extent componentBox(const Component& c, const std::map<std::string, Extent>& symbols) {
  if (c.matrix.size() != 4) throw std::runtime_error("a component of " + c.symbol + " without its matrix");
  const Matrix m = {c.matrix[0], c.matrix[1], c.matrix[2], c.matrix[3]};
  std::string cacheName = c.symbol;
  std::replace(cacheName.begin(), cacheName.end(), ':', '_');
  // A symbol the cache does not hold (a template's own part) stands for its
  // anchor and its fields; the file writer names it where it matters.
  const auto symbol = symbols.find(cacheName);
  Extent box;
  box.add(c.x, c.y);
  const Extent lib = symbol == symbols.end() ? Extent{} : symbol->second;
  if (!lib.empty)
    for (long long lx : {lib.left, lib.right})
      for (long long ly : {lib.top, lib.bottom}) {
        const auto [sx, sy] = turned(m, static_cast<double>(lx), static_cast<double>(ly));
        box.add(c.x + std::llround(sx), c.y + std::llround(sy));
      }
  for (const auto& field : c.fields) box.add(fieldBox(field, c, m));
  return box;
}

// A label or a note: Text kind x y orientation size ...; the text stands on
// its point, turned a quarter for each orientation step.
Extent standingText(const std::string& line, const std::string& text) {
  const auto n = leadingNumbers(line.substr(line.find(' ', 5) + 1));
  if (n.size() < 4) return {};
  std::size_t longest = 0, lines = 1, run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\n") == 0) {
      ++lines, run = 0, ++i;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  const double size = n[3];
  const double w = kCharWidthPerSize * size * static_cast<double>(longest);
  const double h = kLineHeightPerSize * size * static_cast<double>(lines);
  const auto x = static_cast<long long>(n[0]), y = static_cast<long long>(n[1]);
  const auto lw = std::llround(w), lh = std::llround(h);
  Extent box;
  switch (static_cast<int>(n[2]) % 4) {
    case 1: box.add(x - lh, y - lw), box.add(x, y); break;  // reads upwards
    case 2: box.add(x - lw, y - lh), box.add(x, y); break;  // ends at its point
    case 3: box.add(x - lh, y), box.add(x, y + lw); break;  // reads downwards
    default: box.add(x, y - lh), box.add(x + lw, y); break;
  }
  return box;
}

}  // namespace

void Extent::add(long long x, long long y) {
  if (empty) {
    left = right = x;
    top = bottom = y;
    empty = false;
    return;
  }
  left = std::min(left, x), right = std::max(right, x);
  top = std::min(top, y), bottom = std::max(bottom, y);
}

void Extent::add(const Extent& other) {
  if (other.empty) return;
  add(other.left, other.top);
  add(other.right, other.bottom);
}

Extent drawnExtent(const std::string& schematic) {
  const auto symbols = symbolBoxes(symbolCacheFor(schematic));
  Extent extent;
  std::istringstream in(schematic);
  std::string previous;
  Component component;
  bool inComponent = false;
  for (std::string line; std::getline(in, line); previous = line) {
    if (line == "$Comp") {
      component = {};
      inComponent = true;
    } else if (line == "$EndComp") {
      extent.add(componentBox(component, symbols));
      inComponent = false;
    } else if (inComponent) {
      if (line.starts_with("L ")) component.symbol = line.substr(2, line.find(' ', 2) - 2);
      if (line.starts_with("P ")) {
        const auto n = leadingNumbers(line.substr(2));
        if (n.size() >= 2) component.x = std::llround(n[0]), component.y = std::llround(n[1]);
      }
      if (line.starts_with("F ")) component.fields.push_back(line);
      // The unit line, then the matrix.
      if (!line.empty() && (line[0] == '\t' || line[0] == ' ')) component.matrix = leadingNumbers(line);
    } else if (previous.starts_with("Wire ")) {
      const auto n = leadingNumbers(line);
      for (std::size_t k = 0; k + 1 < n.size(); k += 2)
        extent.add(std::llround(n[k]), std::llround(n[k + 1]));
    } else if (previous.starts_with("Text ")) {
      extent.add(standingText(previous, line));
    } else if (line.starts_with("Connection ~ ") || line.starts_with("NoConn ~ ")) {
      const auto n = leadingNumbers(line.substr(line.find('~') + 1));
      if (n.size() >= 2) extent.add(std::llround(n[0]), std::llround(n[1]));
    }
  }
  return extent;
}

}  // namespace korvelin::kicad
