// Linking a read-back KiCad sheet into nets, and the geometric checks on it.
#include "kicad_netlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>
#include <stdexcept>

namespace korvelin::testing::kicad {
namespace {

// Twice the signed area of triangle o, a, b, from the cross product of a−o and b−o. It is zero
// when the three points are collinear, and its sign tells which side of line o→a the point b lies
// on. For example, o=(0,0), a=(10,0), b=(0,5) gives 10·5 − 0·0 = 50.
long long cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inclusive range test that accepts the two bounds in either order, so a segment's ends need no
// sorting first.
bool within(long long v, long long a, long long b) {
  return std::min(a, b) <= v && v <= std::max(a, b);
}

// P lies on segment AB (ends included).
bool onSegment(Point p, Point a, Point b) {
  // Collinearity alone would accept points on the line beyond the ends, so the point must also
  // fall inside the segment's bounding box.
  return cross(a, b, p) == 0 && within(p.x, a.x, b.x) && within(p.y, a.y, b.y);
}

// Rests on the segment strictly between its ends; a wire touching only at an end is joined by the
// shared point itself instead.
bool inMiddle(Point p, Point a, Point b) { return p != a && p != b && onSegment(p, a, b); }

// Maps a cross product to −1, 0 or +1 so that the products below compare sides without
// overflowing.
int sign(long long v) { return (v > 0) - (v < 0); }

// A point the two segments share, if any.
std::optional<Point> meeting(Point a, Point b, Point c, Point d) {
  // Touching and collinear overlaps are handled first by returning a shared end, so the crossing
  // test below only sees strict crossings.
  for (const Point& p : {a, b})
    if (onSegment(p, c, d)) return p;
  for (const Point& p : {c, d})
    if (onSegment(p, a, b)) return p;
  // d1/d2 give the sides of c and d relative to AB, and d3/d4 give the sides of a and b relative
  // to CD.
  const int d1 = sign(cross(a, b, c)), d2 = sign(cross(a, b, d));
  const int d3 = sign(cross(c, d, a)), d4 = sign(cross(c, d, b));
  // A proper crossing needs each pair strictly on opposite sides; any zero here means a collinear
  // case with no shared end, which means no meeting.
  if (d1 * d2 >= 0 || d3 * d4 >= 0) return std::nullopt;
  // Fraction of the way along AB where CD cuts it. For a=(0,0), b=(10,0), c=(4,−5), d=(4,5):
  // cross(c,d,a)=40 and cross(c,d,b)=−60, so t=40/100=0.4, giving x=4.
  const double t =
      static_cast<double>(cross(c, d, a)) / static_cast<double>(cross(c, d, a) - cross(c, d, b));
  // Rounds the crossing to whole mils, so an off-grid crossing reports the nearest grid point.
  return Point{a.x + std::llround(t * static_cast<double>(b.x - a.x)),
               a.y + std::llround(t * static_cast<double>(b.y - a.y))};
}

}  // namespace

// Union-find over sheet points; each distinct point gets an id the first time it is seen.
class Joiner {
 public:
  std::size_t node(Point p) {
    // A new point takes the next free id and starts as its own root.
    const auto [it, added] = ids_.try_emplace(p, parent_.size());
    if (added) parent_.push_back(parent_.size());
    return it->second;
  }
  std::size_t find(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  // Union without rank; the root of a's set is hung under the root of b's set.
  void join(Point a, Point b) { parent_[find(node(a))] = find(node(b)); }
  // Also registers p if it was unseen, so an isolated point becomes a one-point set.
  std::size_t root(Point p) { return find(node(p)); }

 private:
  std::map<Point, std::size_t> ids_;
  std::vector<std::size_t> parent_;
};

namespace {

// Power symbols are recognised only by the "power" library name.
bool isPower(const Component& c) { return c.library == "power"; }

// A power flag marks its net as driven but does not name it: flags on
// different nets stay apart. The net's names then hold "PWR_FLAG".
bool namesNet(const Component& c) { return isPower(c) && c.symbol != "PWR_FLAG"; }

// Every point that can make a connection: wire ends, pins, labels, junctions.
std::vector<Point> connectionPoints(const Sheet& s) {
  std::vector<Point> points;
  for (const auto& w : s.wires) points.insert(points.end(), {w.a, w.b});
  for (const auto& c : s.components)
    for (const auto& p : c.pins) points.push_back(p.at);
  for (const auto& l : s.labels) points.push_back(l.at);
  points.insert(points.end(), s.junctions.begin(), s.junctions.end());
  return points;
}

// The first point seen with a name stands for that name; each later point with the same name is
// joined to it. Labels and power symbols share one map, so a label "GND" joins the ground symbols.
void joinByName(Joiner& j, std::map<std::string, Point>& first, const std::string& name, Point p) {
  const auto [it, added] = first.try_emplace(name, p);
  if (!added) j.join(it->second, p);
}

}  // namespace

// Order matters: wiring first, then a snapshot of it, then names, and then net numbering.
Netlist::Netlist(Sheet sheet) : sheet_(std::move(sheet)) {
  Joiner j;
  const auto points = connectionPoints(sheet_);
  // Every connection point is registered up front, so one that nothing joins still has a node of
  // its own.
  for (const auto& p : points) j.node(p);
  for (const auto& w : sheet_.wires) {
    j.join(w.a, w.b);
    // Any connection point lying on a wire's middle is joined to that wire, with or without a
    // junction there (compare unmarkedTees).
    for (const auto& p : points)
      if (inMiddle(p, w.a, w.b)) j.join(p, w.a);
  }
  // Copied before any name joins, so markDanglingPower can judge power symbols by their wiring
  // alone.
  Joiner local = j;  // wiring alone, before names join anything
  std::map<std::string, Point> firstOfName;
  for (const auto& l : sheet_.labels) joinByName(j, firstOfName, l.name, l.at);
  for (const auto& c : sheet_.components)
    if (namesNet(c)) joinByName(j, firstOfName, c.symbol, c.pins.at(0).at);

  // Nets are numbered in order of first use: component pins in sheet order, then labels, then
  // wires.
  std::map<std::size_t, std::size_t> netOfRoot;
  auto netFor = [&](Point p) {
    const auto [it, added] = netOfRoot.try_emplace(j.root(p), nets_.size());
    if (added) nets_.emplace_back();
    return it->second;
  };
  pinNet_.resize(sheet_.components.size());
  for (std::size_t c = 0; c < sheet_.components.size(); ++c) {
    const auto& comp = sheet_.components[c];
    for (std::size_t p = 0; p < comp.pins.size(); ++p) {
      const std::size_t n = netFor(comp.pins[p].at);
      pinNet_[c].push_back(n);
      // Power pins add only a name. A no-connect pin still gets a net number, possibly a net
      // created for it alone, but it is not listed in that net's pins.
      if (isPower(comp))
        nets_[n].names.insert(comp.symbol);
      else if (comp.pins[p].noConnect)
        unused_.push_back({c, p});  // no part of any net; see sharedPoints()
      else
        nets_[n].pins.push_back({c, p});
    }
  }
  for (const auto& l : sheet_.labels) nets_[netFor(l.at)].names.insert(l.name);
  // Each wire is filed under the net of its a end, since both ends share one root after the joins
  // above.
  for (std::size_t w = 0; w < sheet_.wires.size(); ++w)
    nets_[netFor(sheet_.wires[w].a)].wires.push_back(w);
  markDanglingPower(local);
}

// A power symbol counts as connected when its own wiring reaches a pin of a
// part; being named like the other grounds is not enough.
void Netlist::markDanglingPower(Joiner& local) {
  // Roots, in wiring-only connectivity, that some pin of a non-power part reaches.
  std::set<std::size_t> reached;
  for (const auto& c : sheet_.components)
    if (!isPower(c))
      for (const auto& p : c.pins) reached.insert(local.root(p.at));
  for (std::size_t c = 0; c < sheet_.components.size(); ++c)
    if (isPower(sheet_.components[c]) &&
        !reached.count(local.root(sheet_.components[c].pins.at(0).at)))
      danglingPower_.push_back({c, 0});
}

std::vector<std::size_t> Netlist::componentsNamed(const std::string& reference) const {
  std::vector<std::size_t> found;
  for (std::size_t c = 0; c < sheet_.components.size(); ++c)
    if (sheet_.components[c].reference == reference) found.push_back(c);
  return found;
}

std::size_t Netlist::netOf(const std::string& reference, const std::string& pin) const {
  const auto found = componentsNamed(reference);
  // Zero matches and duplicate matches both throw, and the message gives the count.
  if (found.size() != 1)
    throw std::runtime_error(std::to_string(found.size()) + " components named " + reference);
  const auto& pins = sheet_.components[found[0]].pins;
  // Returns the first pin with that name if several share it.
  for (std::size_t p = 0; p < pins.size(); ++p)
    if (pins[p].name == pin) return pinNet_[found[0]][p];
  throw std::runtime_error(reference + " has no pin " + pin);
}

std::optional<std::size_t> Netlist::netNamed(const std::string& name) const {
  // Returns the lowest-numbered net that carries the name.
  for (std::size_t n = 0; n < nets_.size(); ++n)
    if (nets_[n].names.count(name)) return n;
  return std::nullopt;
}

std::vector<PinRef> Netlist::lonePins() const {
  std::vector<PinRef> lone = danglingPower_;
  for (std::size_t c = 0; c < sheet_.components.size(); ++c) {
    if (isPower(sheet_.components[c])) continue;  // a ground joins the ground net by its name
    for (std::size_t p = 0; p < pinNet_[c].size(); ++p)
      if (nets_[pinNet_[c][p]].pins.size() < 2 && !sheet_.components[c].pins[p].noConnect)
        lone.push_back({c, p});
  }
  return lone;
}

std::vector<Point> Netlist::sharedPoints() const {
  std::vector<Point> shared;
  // Maps each wire to its net, so crossings inside one net are not reported.
  std::vector<std::size_t> wireNet(sheet_.wires.size());
  for (std::size_t n = 0; n < nets_.size(); ++n)
    for (const auto w : nets_[n].wires) wireNet[w] = n;
  const auto& wires = sheet_.wires;
  // Compares every pair of wires, which is quadratic in the wire count.
  for (std::size_t a = 0; a < wires.size(); ++a)
    for (std::size_t b = a + 1; b < wires.size(); ++b)
      if (wireNet[a] != wireNet[b])
        if (const auto p = meeting(wires[a].a, wires[a].b, wires[b].a, wires[b].b))
          shared.push_back(*p);
  // An unused pin is on a net of its own; anything else there was wired to it.
  for (const auto& pin : unused_) {
    const auto& net = nets_[pinNet_[pin.component][pin.pin]];
    // The unused pin's net should hold nothing at all; any pin, name or wire there means something
    // was connected to it.
    if (!net.pins.empty() || !net.names.empty() || !net.wires.empty())
      shared.push_back(sheet_.components[pin.component].pins[pin.pin].at);
  }
  for (const auto& c : sheet_.components) {
    // The straight segment between the two pins stands for the part's body. For pins (0,0),(0,100)
    // and a wire (−50,50)–(50,50), the point (0,50) is reported.
    if (c.pins.size() != 2 || c.library != "Device") continue;
    for (const auto& w : wires)
      if (const auto p = meeting(c.pins[0].at, c.pins[1].at, w.a, w.b);
          p && *p != c.pins[0].at && *p != c.pins[1].at)
        shared.push_back(*p);
  }
  return shared;
}

// Unlike connectionPoints, label points are not counted as ends here.
std::vector<Point> Netlist::unmarkedTees() const {
  std::vector<Point> ends;
  for (const auto& w : sheet_.wires) ends.insert(ends.end(), {w.a, w.b});
  for (const auto& c : sheet_.components)
    for (const auto& p : c.pins) ends.push_back(p.at);
  const std::set<Point> dots(sheet_.junctions.begin(), sheet_.junctions.end());
  // A set, so a tee reached by several ends or wires is reported once, in sorted order.
  std::set<Point> tees;
  for (const auto& w : sheet_.wires)
    for (const auto& p : ends)
      if (inMiddle(p, w.a, w.b) && !dots.count(p)) tees.insert(p);
  return {tees.begin(), tees.end()};
}

namespace {

// KiCad's order of pin numbers: runs of digits compare as numbers, the rest
// as text ("2" < "10" < "A1").
bool numberedBefore(const std::string& a, const std::string& b) {
  // Leading zeros are stripped before runs are compared, so "02" and "2" compare equal as runs. A
  // digit against a letter compares by character code: "1" < "A1".
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
    const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
    if (da && db) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      const std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      const auto ta = na.find_first_not_of('0'), tb = nb.find_first_not_of('0');
      const std::string va = ta == std::string::npos ? "" : na.substr(ta);
      const std::string vb = tb == std::string::npos ? "" : nb.substr(tb);
      // A longer stripped run is a bigger number, e.g. "2" against "10": lengths 1 < 2.
      if (va.size() != vb.size()) return va.size() < vb.size();
      if (va != vb) return va < vb;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // When one string is a prefix of the other, the string with less left over comes first;
  // identical strings give false.
  return a.size() - i < b.size() - j;
}

// The delimiters KiCad splits a node sequence at.
std::vector<std::string> sequenceTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string token;
  // The appended space flushes the last token; repeated delimiters give no empty tokens. "{1:2,3}"
  // yields "1", "2", "3".
  for (const char c : text + " ") {
    if (c == '{' || c == ':' || c == ',' || c == ';' || c == ' ' || c == '}') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  return tokens;
}

}  // namespace

std::vector<SpiceItem> Netlist::spiceItems() const {
  std::vector<SpiceItem> items;
  std::set<std::string> taken;
  for (std::size_t c = 0; c < sheet_.components.size(); ++c) {
    const auto& first = sheet_.components[c];
    // Each reference is handled once, at its first component; later units are gathered through
    // componentsNamed.
    if (isPower(first) || !taken.insert(first.reference).second) continue;
    // Every unit under this reference, each unit once, one symbol only.
    std::vector<std::pair<std::string, std::size_t>> pins;  // number, net
    std::set<int> units;
    for (const std::size_t u : componentsNamed(first.reference)) {
      const auto& unit = sheet_.components[u];
      if (unit.library != first.library || unit.symbol != first.symbol)
        throw std::runtime_error(first.reference + " names two symbols");
      if (!units.insert(unit.unit).second)
        throw std::runtime_error(first.reference + " places unit " + std::to_string(unit.unit) +
                                 " twice");
      for (std::size_t p = 0; p < unit.pins.size(); ++p)
        pins.emplace_back(unit.pins[p].number, pinNet_[u][p]);
    }
    // A stable sort, so among equal numbers the unit met first stays first, and unique keeps that
    // one.
    std::stable_sort(pins.begin(), pins.end(),
                     [](const auto& a, const auto& b) { return numberedBefore(a.first, b.first); });
    pins.erase(std::unique(pins.begin(), pins.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               pins.end());
    SpiceItem item{c, {}};
    const std::string sequence = first.field("Spice_Node_Sequence");
    if (sequence.empty()) {
      for (const auto& pin : pins) item.nets.push_back(pin.second);
    } else {
      // Output follows the field's order; a number listed twice yields its net twice.
      for (const auto& number : sequenceTokens(sequence))
        for (const auto& pin : pins)
          if (pin.first == number) item.nets.push_back(pin.second);
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string Netlist::describe(const PinRef& pin) const {
  // .at throws for an index outside the sheet.
  const auto& c = sheet_.components.at(pin.component);
  return c.reference + "." + c.pins.at(pin.pin).name;
}

Netlist readNetlistFile(const std::string& path) {
  // Read in binary so that the text reaches readSheet byte for byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Netlist(readSheet(std::string(std::istreambuf_iterator<char>(in), {})));
}

SourceSplit splitSources(const std::string& text) {
  const auto begin = text.find("$Comp\nL Simulation_SPICE:VSIN V1\n");
  // If begin is npos, searching from npos also yields npos, so the check below covers both.
  const auto note = text.find("\nText Notes ", begin);
  if (begin == std::string::npos || note == std::string::npos) return {"", text};
  // After the note's record line comes one text line, and the split ends after it.
  auto end = text.find('\n', note + 1);            // the note's record line
  end = text.find('\n', end + 1);                  // its text line
  // With no newline after the text line, the column runs to the end of the text.
  end = end == std::string::npos ? text.size() : end + 1;
  // rest is the text before and after the column, joined directly.
  return {text.substr(begin, end - begin), text.substr(0, begin) + text.substr(end)};
}

}  // namespace korvelin::testing::kicad
