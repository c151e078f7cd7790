#include "asc_netlist.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace korvelin::testing {
namespace {

struct PinSpot {
  const char* role;
  AscPoint offset;  // from the anchor, unturned (R0)
};

// Pin positions of the symbols the writers and the template use.
const std::map<std::string, std::vector<PinSpot>, std::less<>>& pinTables() {
  static const std::map<std::string, std::vector<PinSpot>, std::less<>> tables{
      {"res", {{"1", {16, 16}}, {"2", {16, 96}}}},
      {"ind", {{"1", {16, 16}}, {"2", {16, 96}}}},
      {"cap", {{"1", {16, 0}}, {"2", {16, 64}}}},
      {"voltage", {{"+", {0, 16}}, {"-", {0, 96}}}},
      {"Opamps\\UniversalOpamp2",
       {{"In-", {-32, -16}}, {"In+", {-32, 16}}, {"Out", {32, 0}}, {"V+", {0, -32}},
        {"V-", {0, 32}}}},
      // LTspice's generic five-pin op-amp: the same pins, its anchor 64 higher.
      {"Opamps\\opamp2",
       {{"In-", {-32, 48}}, {"In+", {-32, 80}}, {"Out", {32, 64}}, {"V+", {0, 32}},
        {"V-", {0, 96}}}},
  };
  return tables;
}

AscPoint turned(AscPoint p, const std::string& orientation) {
  if (orientation == "R0") return p;
  if (orientation == "R90") return {-p.y, p.x};
  if (orientation == "R180") return {-p.x, -p.y};
  if (orientation == "R270") return {p.y, -p.x};
  throw std::runtime_error("unsupported orientation " + orientation);
}

std::vector<AscPin> pinsOf(const std::string& symbol, AscPoint anchor,
                           const std::string& orientation) {
  const auto table = pinTables().find(symbol);
  if (table == pinTables().end()) throw std::runtime_error("no pin table for symbol " + symbol);
  std::vector<AscPin> pins;
  for (const auto& spot : table->second) {
    const AscPoint d = turned(spot.offset, orientation);
    pins.push_back({spot.role, {anchor.x + d.x, anchor.y + d.y}});
  }
  return pins;
}

AscPoint readPoint(std::istringstream& in, const std::string& line) {
  AscPoint p;
  if (!(in >> p.x >> p.y)) throw std::runtime_error("no coordinates in: " + line);
  return p;
}

std::string rest(std::istringstream& in) {
  std::string text;
  std::getline(in >> std::ws, text);
  return text;
}

// A directive's text with the two characters "\n" that join its lines
// turned back into line ends.
std::string unescaped(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      lines += '\n';
      ++i;
    } else {
      lines += text[i];
    }
  }
  return lines;
}

void readLine(const std::string& line, AscSchematic& s) {
  std::istringstream in(line);
  std::string keyword;
  in >> keyword;
  if (keyword == "WIRE") {
    const AscPoint a = readPoint(in, line);
    s.wires.push_back({a, readPoint(in, line)});
  } else if (keyword == "FLAG") {
    const AscPoint at = readPoint(in, line);
    s.flags.push_back({at, rest(in)});
    if (s.flags.back().net.empty()) throw std::runtime_error("a FLAG without a name: " + line);
  } else if (keyword == "SYMBOL") {
    AscComponent c;
    in >> c.symbol;
    c.anchor = readPoint(in, line);
    if (!(in >> c.orientation)) throw std::runtime_error("no orientation in: " + line);
    c.pins = pinsOf(c.symbol, c.anchor, c.orientation);
    s.components.push_back(std::move(c));
  } else if (keyword == "TEXT") {
    readPoint(in, line);
    std::string justification, size;
    in >> justification >> size;
    const std::string text = rest(in);
    if (text.starts_with("!")) s.directives.push_back(unescaped(text.substr(1)));
  } else if (keyword == "SYMATTR" && !s.components.empty()) {
    std::string attribute;
    in >> attribute;
    if (attribute == "InstName") s.components.back().name = rest(in);
    if (attribute == "Value") s.components.back().value = rest(in);
  }
}

bool onSegment(AscPoint p, const AscWire& w) {
  const long cross = static_cast<long>(w.to.x - w.from.x) * (p.y - w.from.y) -
                     static_cast<long>(w.to.y - w.from.y) * (p.x - w.from.x);
  return cross == 0 && p.x >= std::min(w.from.x, w.to.x) && p.x <= std::max(w.from.x, w.to.x) &&
         p.y >= std::min(w.from.y, w.to.y) && p.y <= std::max(w.from.y, w.to.y);
}

// Union-find over the distinct points of the sheet.
class Points {
 public:
  int id(AscPoint p) {
    const auto [it, fresh] = ids_.try_emplace(p, static_cast<int>(parent_.size()));
    if (fresh) parent_.push_back(it->second);
    return it->second;
  }
  int root(int i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void join(AscPoint a, AscPoint b) {
    const int ra = root(id(a)), rb = root(id(b));
    if (ra != rb) parent_[ra] = rb;
  }

 private:
  std::map<AscPoint, int> ids_;
  std::vector<int> parent_;
};

void joinAll(const AscSchematic& s, Points& points) {
  for (const auto& w : s.wires) points.join(w.from, w.to);
  for (const auto& w : s.wires)
    for (const AscPoint end : {w.from, w.to})
      for (const auto& other : s.wires)
        if (onSegment(end, other)) points.join(end, other.from);
  std::map<std::string, AscPoint> firstOfName;
  for (const auto& f : s.flags) {
    const auto [it, fresh] = firstOfName.try_emplace(f.net, f.at);
    points.join(f.at, it->second);
  }
  for (const auto& c : s.components)
    for (const auto& p : c.pins) points.id(p.at);
}

void buildNets(AscSchematic& s, Points& points) {
  std::map<int, int> netOfRoot;
  const auto netAt = [&](AscPoint p) {
    const auto [it, fresh] =
        netOfRoot.try_emplace(points.root(points.id(p)), static_cast<int>(s.nets.size()));
    if (fresh) s.nets.emplace_back();
    return it->second;
  };
  for (int c = 0; c < static_cast<int>(s.components.size()); ++c)
    for (int p = 0; p < static_cast<int>(s.components[c].pins.size()); ++p) {
      auto& pin = s.components[c].pins[p];
      pin.net = netAt(pin.at);
      s.nets[pin.net].pins.push_back({c, p});
    }
  for (const auto& f : s.flags) s.nets[netAt(f.at)].names.push_back(f.net);
  for (const auto& w : s.wires) ++s.nets[netAt(w.from)].wires;
  for (auto& net : s.nets) {
    std::sort(net.names.begin(), net.names.end());
    net.names.erase(std::unique(net.names.begin(), net.names.end()), net.names.end());
  }
}

}  // namespace

int AscComponent::netOf(std::string_view role) const {
  for (const auto& pin : pins)
    if (pin.role == role) return pin.net;
  throw std::out_of_range(name + " has no pin " + std::string(role));
}

std::optional<int> AscSchematic::netNamed(std::string_view name) const {
  for (int i = 0; i < static_cast<int>(nets.size()); ++i)
    if (std::find(nets[i].names.begin(), nets[i].names.end(), name) != nets[i].names.end())
      return i;
  return std::nullopt;
}

const AscComponent* AscSchematic::find(std::string_view name) const {
  for (const auto& c : components)
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<const AscComponent*> AscSchematic::ofKind(char letter) const {
  std::vector<const AscComponent*> found;
  for (const auto& c : components)
    if (!c.name.empty() && c.name.front() == letter) found.push_back(&c);
  return found;
}

AscSchematic readAsc(const std::string& text) {
  AscSchematic s;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    readLine(line, s);
  }
  Points points;
  joinAll(s, points);
  buildNets(s, points);
  return s;
}

AscSchematic readAscFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return readAsc(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace korvelin::testing
