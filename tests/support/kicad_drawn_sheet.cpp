#include "kicad_drawn_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "sexpr_tree.h"

namespace korvelin::testing::kicad {
namespace {

const double kPi = std::acos(-1.0);

// A symbol's turn: library coordinates (y upwards) to sheet offsets (y
// downwards). KiCad turns a field's text box by the same matrix about the
// field's shown position.
struct Matrix {
  double a = 1, b = 0, c = 0, d = -1;
  std::pair<double, double> of(double x, double y) const { return {a * x + b * y, c * x + d * y}; }
};

struct LibShape {
  std::vector<std::pair<double, double>> points;  // mils, y upwards
  bool closed = false;
};

// A symbol's graphics and its pins' two ends, of one unit (0: every unit).
struct LibItem {
  int unit = 0;
  LibShape shape;
  bool pin = false;
};
using Library = std::map<std::string, std::vector<LibItem>>;

LibShape circle(double x, double y, double r) {
  LibShape s;
  for (int k = 0; k < 32; ++k)
    s.points.push_back({x + r * std::cos(2 * kPi * k / 32), y + r * std::sin(2 * kPi * k / 32)});
  s.closed = true;
  return s;
}

// The shorter arc about (x, y) from one point to the other.
LibShape arc(double x, double y, std::pair<double, double> from, std::pair<double, double> to) {
  const double r = std::hypot(from.first - x, from.second - y);
  const double t0 = std::atan2(from.second - y, from.first - x);
  double span = std::atan2(to.second - y, to.first - x) - t0;
  while (span > kPi) span -= 2 * kPi;
  while (span < -kPi) span += 2 * kPi;
  LibShape s;
  for (int k = 0; k <= 16; ++k)
    s.points.push_back({x + r * std::cos(t0 + span * k / 16), y + r * std::sin(t0 + span * k / 16)});
  return s;
}

// A text's box about its anchor: `hj` 'L', 'C' or 'R' and `vj` 'T', 'C' or
// 'B' as written, `vertical` for text that reads upwards, the corners turned
// by `m` (y downwards in, as text is laid out) and moved to `at`.
Box textBox(Point at, const std::string& text, double size, bool vertical, char hj, char vj,
            const Matrix& m, bool turnByMatrix) {
  std::size_t longest = 0, lines = 1;
  std::size_t run = 0;
  // A line ends at a line end, or at "\n" as a legacy note writes it.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text.compare(i, 2, "\\n") == 0) {
      ++lines;
      run = 0;
      if (text[i] == '\\') ++i;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  const double w = 0.6 * size * static_cast<double>(longest);
  const double h = 1.2 * size * static_cast<double>(lines);
  const double x0 = hj == 'L' ? 0 : hj == 'R' ? -w : -w / 2;
  const double y0 = vj == 'T' ? 0 : vj == 'B' ? -h : -h / 2;
  double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
  for (double dx : {x0, x0 + w})
    for (double dy : {y0, y0 + h}) {
      double x = vertical ? dy : dx, y = vertical ? -dx : dy;
      if (turnByMatrix) std::tie(x, y) = m.of(x, y);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  return {at.x + std::llround(left), at.y + std::llround(top), at.x + std::llround(right),
          at.y + std::llround(bottom)};
}

// A label or a note: standing on its point at angle 0, read upwards at 90,
// ending at it at 180, read downwards at 270.
Box standingText(Point at, const std::string& text, double size, int angle) {
  const Matrix none;
  switch (((angle % 360) + 360) % 360) {
    case 90: return textBox(at, text, size, true, 'L', 'B', none, false);
    case 180: return textBox(at, text, size, false, 'R', 'B', none, false);
    case 270: return textBox(at, text, size, true, 'R', 'B', none, false);
    default: return textBox(at, text, size, false, 'L', 'B', none, false);
  }
}

void addPlaced(DrawnSheet& sheet, const std::vector<LibItem>& items, int unit, Point anchor,
               const Matrix& m, const std::string& owner) {
  for (const auto& item : items) {
    if (item.unit != 0 && item.unit != unit) continue;
    Outline outline{owner, {}, item.shape.closed};
    for (const auto& [x, y] : item.shape.points) {
      const auto [sx, sy] = m.of(x, y);
      outline.points.push_back({anchor.x + std::llround(sx), anchor.y + std::llround(sy)});
    }
    if (item.pin)
      sheet.points.insert(sheet.points.end(), outline.points.begin(), outline.points.end());
    else
      sheet.bodies.push_back(std::move(outline));
  }
}

// ---- the legacy files ----

std::vector<double> numbersOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> n;
  for (std::string word; in >> word;) {
    try {
      n.push_back(std::stod(word));
    } catch (const std::exception&) {
      n.push_back(NAN);
    }
  }
  return n;
}

Library legacyLibrary(const std::string& text) {
  Library lib;
  std::istringstream in(text);
  std::vector<LibItem>* symbol = nullptr;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "DEF") {
      std::string name;
      words >> name;
      symbol = &lib[name];
      continue;
    }
    if (!symbol || line.size() < 2 || line[1] != ' ') continue;
    const auto n = numbersOf(line.substr(2));
    LibItem item;
    if (kind == "S" && n.size() >= 6) {
      item.unit = static_cast<int>(n[4]);
      item.shape = {{{n[0], n[1]}, {n[2], n[1]}, {n[2], n[3]}, {n[0], n[3]}}, true};
    } else if (kind == "C" && n.size() >= 5) {
      item.unit = static_cast<int>(n[3]);
      item.shape = circle(n[0], n[1], n[2]);
    } else if (kind == "A" && n.size() >= 13) {
      item.unit = static_cast<int>(n[5]);
      item.shape = arc(n[0], n[1], {n[9], n[10]}, {n[11], n[12]});
    } else if (kind == "P" && n.size() >= 4) {
      const auto count = static_cast<std::size_t>(n[0]);
      if (n.size() < 4 + 2 * count) throw std::runtime_error("a short polyline: " + line);
      item.unit = static_cast<int>(n[1]);
      for (std::size_t k = 0; k < count; ++k) item.shape.points.push_back({n[4 + 2 * k], n[5 + 2 * k]});
      const std::string fill = line.substr(line.find_last_of(' ') + 1);
      item.shape.closed = fill != "N" || item.shape.points.front() == item.shape.points.back();
    } else if (kind == "X") {
      // X name number x y length direction name-size number-size unit ...
      std::string name, number, direction;
      double x = 0, y = 0, length = 0, nameSize = 0, numberSize = 0;
      int unit = 0;
      words >> name >> number >> x >> y >> length >> direction >> nameSize >> numberSize >> unit;
      const double dx = direction == "R" ? 1 : direction == "L" ? -1 : 0;
      const double dy = direction == "U" ? 1 : direction == "D" ? -1 : 0;
      item = {unit, {{{x, y}, {x + dx * length, y + dy * length}}, false}, true};
    } else {
      continue;
    }
    symbol->push_back(std::move(item));
  }
  return lib;
}

std::string quotedAt(const std::string& line, std::size_t& end) {
  const auto open = line.find('"');
  end = line.find('"', open + 1);
  if (open == std::string::npos || end == std::string::npos)
    throw std::runtime_error("a field without its text: " + line);
  return line.substr(open + 1, end - open - 1);
}

struct LegacyField {
  std::string name, text;
  char orientation = 'H';
  Point raw;
  double size = 50;
  bool shown = false;
  char hj = 'C', vj = 'C';
};

LegacyField legacyField(const std::string& line) {
  LegacyField f;
  std::size_t end = 0;
  f.text = quotedAt(line, end);
  f.name = line.substr(2, line.find(' ', 2) - 2);
  std::istringstream rest(line.substr(end + 1));
  std::string flags, justify, style;
  rest >> f.orientation >> f.raw.x >> f.raw.y >> f.size >> flags >> justify >> style;
  if (!rest) throw std::runtime_error("a field without its position: " + line);
  f.shown = !f.text.empty() && flags.back() != '1';
  f.hj = justify[0];
  f.vj = style[0];
  return f;
}

std::string nextLine(std::istringstream& in, const char* what) {
  std::string line;
  if (!std::getline(in, line)) throw std::runtime_error(std::string("the text ends before ") + what);
  return line;
}

void legacyComponent(std::istringstream& in, DrawnSheet& sheet, const Library& lib) {
  std::string symbol, reference;
  int unit = 1;
  Point anchor;
  std::vector<LegacyField> fields;
  std::vector<std::vector<double>> tail;
  for (std::string line = nextLine(in, "$EndComp"); line != "$EndComp";
       line = nextLine(in, "$EndComp")) {
    if (line.starts_with("L ")) {
      std::istringstream words(line.substr(2));
      words >> symbol >> reference;
    } else if (line.starts_with("U ")) {
      unit = static_cast<int>(numbersOf(line.substr(2))[0]);
    } else if (line.starts_with("P ")) {
      const auto n = numbersOf(line.substr(2));
      anchor = {std::llround(n[0]), std::llround(n[1])};
    } else if (line.starts_with("F ")) {
      fields.push_back(legacyField(line));
    } else if (!line.empty() && (line[0] == '\t' || line[0] == ' ')) {
      tail.push_back(numbersOf(line));
    }
  }
  if (tail.size() != 2 || tail[1].size() != 4)
    throw std::runtime_error("the component " + reference + " without its matrix");
  const Matrix m{tail[1][0], tail[1][1], tail[1][2], tail[1][3]};
  std::string cacheName = symbol;
  std::replace(cacheName.begin(), cacheName.end(), ':', '_');
  const auto found = lib.find(cacheName);
  if (found == lib.end()) throw std::runtime_error("the cache library holds no " + cacheName);
  addPlaced(sheet, found->second, unit, anchor, m, reference);
  for (const auto& f : fields) {
    if (!f.shown) continue;
    const auto [sx, sy] = m.of(static_cast<double>(f.raw.x - anchor.x),
                               static_cast<double>(f.raw.y - anchor.y));
    const Point at{anchor.x + std::llround(sx), anchor.y + std::llround(sy)};
    const std::string owner = reference + (f.name == "0" ? " Reference" : f.name == "1" ? " Value" : " field " + f.name);
    sheet.texts.push_back({f.text, owner, textBox(at, f.text, f.size, f.orientation == 'V', f.hj, f.vj, m, true)});
  }
}

// ---- the S-expression files ----

double mils(double millimetres) { return millimetres / 0.0254; }

Point pointAt(const Node& at) { return {std::llround(mils(at.number(1))), std::llround(mils(at.number(2)))}; }

std::pair<double, double> libPoint(const Node& xy) { return {mils(xy.number(1)), mils(xy.number(2))}; }

bool filled(const Node& shape) {
  const Node* fill = shape.first("fill");
  const Node* type = fill ? fill->first("type") : nullptr;
  return type && type->text(1) != "none";
}

void sexprGraphics(const Node& unitSymbol, int unit, std::vector<LibItem>& items) {
  for (const auto& n : unitSymbol.items) {
    LibItem item;
    item.unit = unit;
    if (n.head() == "rectangle") {
      const auto s = libPoint(*n.first("start")), e = libPoint(*n.first("end"));
      item.shape = {{s, {e.first, s.second}, e, {s.first, e.second}}, true};
    } else if (n.head() == "circle") {
      const auto c = libPoint(*n.first("center"));
      item.shape = circle(c.first, c.second, mils(n.first("radius")->number(1)));
    } else if (n.head() == "arc") {
      const auto s = libPoint(*n.first("start")), m = libPoint(*n.first("mid")),
                 e = libPoint(*n.first("end"));
      // The centre: equally far from all three points.
      const double ax = s.first, ay = s.second, bx = m.first, by = m.second, cx = e.first, cy = e.second;
      const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
      const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                         (cx * cx + cy * cy) * (ay - by)) / d;
      const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                         (cx * cx + cy * cy) * (bx - ax)) / d;
      item.shape = arc(ux, uy, s, m);
      const auto second = arc(ux, uy, m, e);
      item.shape.points.insert(item.shape.points.end(), second.points.begin() + 1, second.points.end());
    } else if (n.head() == "polyline") {
      for (const Node* xy : n.first("pts")->all("xy")) item.shape.points.push_back(libPoint(*xy));
      item.shape.closed = filled(n) || item.shape.points.front() == item.shape.points.back();
    } else if (n.head() == "pin") {
      const Node* at = n.first("at");
      const double x = mils(at->number(1)), y = mils(at->number(2)), a = at->number(3) * kPi / 180;
      const double length = mils(n.first("length")->number(1));
      item.pin = true;
      item.shape = {{{x, y}, {x + length * std::cos(a), y + length * std::sin(a)}}, false};
    } else {
      continue;
    }
    items.push_back(std::move(item));
  }
}

Library sexprLibrary(const Node& root) {
  Library lib;
  const Node* symbols = root.first("lib_symbols");
  if (!symbols) return lib;
  for (const Node* symbol : symbols->all("symbol")) {
    auto& items = lib[symbol->text(1)];
    for (const Node* unitSymbol : symbol->all("symbol")) {
      // "R_0_1": unit 0 (every unit), body style 1.
      const std::string& name = unitSymbol->text(1);
      const auto last = name.rfind('_');
      const auto unitAt = name.rfind('_', last - 1);
      sexprGraphics(*unitSymbol, std::stoi(name.substr(unitAt + 1, last - unitAt - 1)), items);
    }
  }
  return lib;
}

struct Effects {
  double size = 50;
  char hj = 'C', vj = 'C';
  bool hidden = false;
};

Effects effectsOf(const Node& owner) {
  Effects e;
  const Node* effects = owner.first("effects");
  if (!effects) return e;
  if (const Node* font = effects->first("font"))
    if (const Node* size = font->first("size")) e.size = mils(size->number(1));
  if (const Node* justify = effects->first("justify"))
    for (std::size_t i = 1; i < justify->items.size(); ++i) {
      const std::string& word = justify->text(i);
      if (word == "left") e.hj = 'L';
      if (word == "right") e.hj = 'R';
      if (word == "top") e.vj = 'T';
      if (word == "bottom") e.vj = 'B';
    }
  for (const auto& item : effects->items)
    if (!item.isList && item.atom == "hide") e.hidden = true;
  return e;
}

void sexprComponent(const Node& symbol, DrawnSheet& sheet, const Library& lib) {
  const Node* at = symbol.first("at");
  const Point anchor = pointAt(*at);
  const double a = at->number(3) * kPi / 180;
  const Node* mirror = symbol.first("mirror");
  const std::string mirrored = mirror ? mirror->text(1) : "";
  // A library vector's place: y turned downwards, turned by the angle, mirrored.
  const auto turned = [&](double x, double y) {
    y = -y;
    double sx = x * std::cos(a) + y * std::sin(a), sy = -x * std::sin(a) + y * std::cos(a);
    if (mirrored == "x") sy = -sy;
    if (mirrored == "y") sx = -sx;
    return std::pair<double, double>{sx, sy};
  };
  const auto [ma, mc] = turned(1, 0);
  const auto [mb, md] = turned(0, 1);
  const Matrix m{std::round(ma), std::round(mb), std::round(mc), std::round(md)};
  std::string reference;
  for (const Node* property : symbol.all("property"))
    if (property->text(1) == "Reference") reference = property->text(2);
  const std::string id = symbol.first("lib_id")->text(1);
  const auto found = lib.find(id);
  if (found == lib.end()) throw std::runtime_error("the symbol " + id + " is not embedded");
  const Node* unit = symbol.first("unit");
  addPlaced(sheet, found->second, unit ? static_cast<int>(unit->number(1)) : 1, anchor, m, reference);
  for (const Node* property : symbol.all("property")) {
    const Effects e = effectsOf(*property);
    const std::string& text = property->text(2);
    if (e.hidden || text.empty()) continue;
    const Node* pat = property->first("at");
    // The angle as written is the text's own, before the symbol's turn.
    const bool vertical = static_cast<int>(std::lround(pat->number(3))) % 180 != 0;
    sheet.texts.push_back({text, reference + " " + property->text(1),
                           textBox(pointAt(*pat), text, e.size, vertical, e.hj, e.vj, m, true)});
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool covers(const Outline& body, const Box& box) {
  const auto inside = [&](Point p) {
    return p.x > box.left && p.x < box.right && p.y > box.top && p.y < box.bottom;
  };
  // Does segment p-q cross the box? Clip it to the box's slabs.
  const auto crosses = [&](Point p, Point q) {
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(q.x - p.x), dy = static_cast<double>(q.y - p.y);
    const double edges[4][2] = {{-dx, static_cast<double>(p.x - box.left)},
                                {dx, static_cast<double>(box.right - p.x)},
                                {-dy, static_cast<double>(p.y - box.top)},
                                {dy, static_cast<double>(box.bottom - p.y)}};
    for (const auto& [den, num] : edges) {
      if (den == 0) {
        if (num <= 0) return false;  // parallel, outside or on the edge
        continue;
      }
      const double t = num / den;
      if (den < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 >= t1) return false;
    }
    return true;
  };
  const auto& pts = body.points;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (inside(pts[i])) return true;
    if (i + 1 < pts.size() && crosses(pts[i], pts[i + 1])) return true;
  }
  if (!body.closed || pts.size() < 3) return false;
  if (crosses(pts.back(), pts.front())) return true;
  // The box's centre inside the polygon: an odd count of edges to its right.
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  bool odd = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const double yi = static_cast<double>(pts[i].y), yj = static_cast<double>(pts[j].y);
    if ((yi > cy) != (yj > cy)) {
      const double x = pts[j].x + (cy - yj) * static_cast<double>(pts[i].x - pts[j].x) / (yi - yj);
      if (cx < x) odd = !odd;
    }
  }
  return odd;
}

Box extentOf(const DrawnSheet& sheet) {
  Box e{1LL << 40, 1LL << 40, -(1LL << 40), -(1LL << 40)};
  const auto add = [&](Point p) {
    e.left = std::min(e.left, p.x), e.right = std::max(e.right, p.x);
    e.top = std::min(e.top, p.y), e.bottom = std::max(e.bottom, p.y);
  };
  for (const auto& t : sheet.texts) add({t.box.left, t.box.top}), add({t.box.right, t.box.bottom});
  for (const auto& b : sheet.bodies)
    for (const auto& p : b.points) add(p);
  for (const auto& p : sheet.points) add(p);
  return e;
}

DrawnSheet drawnLegacySheet(const std::string& schematic, const std::string& cacheLibrary) {
  const Library lib = legacyLibrary(cacheLibrary);
  DrawnSheet sheet;
  std::istringstream in(schematic);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, sub;
    words >> kind >> sub;
    if (kind == "$Descr") {
      sheet.paper = sub;
      words >> sheet.width >> sheet.height;
    } else if (kind == "$Comp") {
      legacyComponent(in, sheet, lib);
    } else if (kind == "Wire") {
      const auto n = numbersOf(nextLine(in, "a wire's ends"));
      if (n.size() != 4) throw std::runtime_error("a wire without its ends");
      sheet.points.push_back({std::llround(n[0]), std::llround(n[1])});
      sheet.points.push_back({std::llround(n[2]), std::llround(n[3])});
    } else if (kind == "Connection" || kind == "NoConn") {
      const auto n = numbersOf(line.substr(line.find('~') + 1));
      sheet.points.push_back({std::llround(n[0]), std::llround(n[1])});
    } else if (kind == "Text") {
      // Text Label|GLabel|Notes x y orientation size ...
      const auto n = numbersOf(line.substr(5 + sub.size() + 1));
      const std::string text = nextLine(in, "a text's content");
      const int orientation = static_cast<int>(n[2]);
      sheet.texts.push_back({text, sub == "Notes" ? "note" : "label",
                             standingText({std::llround(n[0]), std::llround(n[1])}, text, n[3],
                                          90 * orientation)});
    }
  }
  return sheet;
}

DrawnSheet drawnSexprSheet(const std::string& schematic) {
  const Node root = Parser(schematic).parse();
  if (root.head() != "kicad_sch") throw std::runtime_error("no kicad_sch expression");
  const Library lib = sexprLibrary(root);
  static const std::map<std::string, std::pair<long long, long long>> kPapers = {
      {"A4", {11693, 8268}}, {"A3", {16535, 11693}}, {"A2", {23386, 16535}},
      {"A1", {33110, 23386}}, {"A0", {46811, 33110}}};
  DrawnSheet sheet;
  if (const Node* paper = root.first("paper")) {
    sheet.paper = paper->text(1);
    const auto size = kPapers.find(sheet.paper);
    if (size == kPapers.end()) throw std::runtime_error("an unknown paper " + sheet.paper);
    std::tie(sheet.width, sheet.height) = size->second;
  }
  for (const Node* symbol : root.all("symbol")) sexprComponent(*symbol, sheet, lib);
  for (const Node* wire : root.all("wire"))
    for (const Node* xy : wire->first("pts")->all("xy")) sheet.points.push_back(pointAt(*xy));
  for (const Node* junction : root.all("junction")) sheet.points.push_back(pointAt(*junction->first("at")));
  for (const char* kind : {"label", "global_label", "text"})
    for (const Node* label : root.all(kind)) {
      const Node* at = label->first("at");
      const std::string& text = label->text(1);
      const int angle = static_cast<int>(std::lround(at->number(3)));
      sheet.texts.push_back({text, std::string(kind) == "text" ? "note" : "label",
                             standingText(pointAt(*at), text, effectsOf(*label).size, angle)});
    }
  return sheet;
}

}  // namespace korvelin::testing::kicad
