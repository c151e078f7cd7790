// Parsing of KiCad 5 legacy schematic records into a Sheet.
#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "kicad_netlist.h"

namespace korvelin::testing::kicad {
namespace {

// Pin positions in library coordinates (y up) of the symbols the program's
// schematics and templates use, with their numbers and units (0: in every
// unit). Op-amp pins are named by role.
struct LibraryPin {
  const char* name;
  int x, y;
  const char* number;
  int unit = 0;
  bool noConnect = false;
};
const std::map<std::string, std::vector<LibraryPin>>& symbolPins() {
  static const std::map<std::string, std::vector<LibraryPin>> pins = {
      {"Device:R", {{"1", 0, 150, "1"}, {"2", 0, -150, "2"}}},
      {"Device:C", {{"1", 0, 150, "1"}, {"2", 0, -150, "2"}}},
      {"Device:L", {{"1", 0, 150, "1"}, {"2", 0, -150, "2"}}},
      {"Simulation_SPICE:OPAMP",
       {{"+", -300, 100, "1"},
        {"-", -300, -100, "2"},
        {"out", 300, 0, "3"},
        {"V+", -100, 300, "4"},
        {"V-", -100, -300, "5"}}},
      {"Amplifier_Operational:OP1177AR",
       {{"NC", -200, 0, "1", 0, true},
        {"-", -300, -100, "2"},
        {"+", -300, 100, "3"},
        {"V-", -100, -300, "4"},
        {"NC", 0, -100, "5", 0, true},
        {"out", 300, 0, "6"},
        {"V+", -100, 300, "7"},
        {"NC", 0, 100, "8", 0, true}}},
      {"Amplifier_Operational:LM2904",
       {{"out", 300, 0, "1", 1},
        {"-", -300, -100, "2", 1},
        {"+", -300, 100, "3", 1},
        {"+", -300, 100, "5", 2},
        {"-", -300, -100, "6", 2},
        {"out", 300, 0, "7", 2},
        {"V-", -100, -300, "4", 3},
        {"V+", -100, 300, "8", 3}}},
      {"Simulation_SPICE:VSIN", {{"1", 0, 200, "1"}, {"2", 0, -200, "2"}}},
      {"Simulation_SPICE:VDC", {{"1", 0, 200, "1"}, {"2", 0, -200, "2"}}},
      {"power:GND", {{"1", 0, 0, "1"}}},
      {"power:PWR_FLAG", {{"1", 0, 0, "1"}}},
  };
  return pins;
}

[[noreturn]] void fail(std::size_t line, const std::string& what) {
  throw std::runtime_error("schematic line " + std::to_string(line) + ": " + what);
}

std::vector<long long> numbers(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<long long> out;
  long long n = 0;
  while (in >> n) out.push_back(n);
  return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

class Reader {
 public:
  explicit Reader(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
    sheet_.closed = text.size() >= 12 && text.compare(text.size() - 12, 12, "$EndSCHEMATC") == 0;
  }

  Sheet read() {
    while (at_ < lines_.size()) record();
    return std::move(sheet_);
  }

 private:
  std::vector<std::string> lines_;
  std::size_t at_ = 0;
  Sheet sheet_;

  const std::string& next(const char* what) {
    if (at_ >= lines_.size()) fail(at_, std::string("the text ends before ") + what);
    return lines_[at_++];
  }

  std::vector<long long> coords(std::string_view text, std::size_t count) {
    auto n = numbers(text);
    if (n.size() < count) fail(at_, "expected " + std::to_string(count) + " numbers");
    n.resize(count);
    return n;
  }

  void record() {
    const std::string& line = next("a record");
    if (line == "$Comp") return component();
    if (line == "Wire Wire Line") {
      const auto n = coords(next("a wire's coordinates"), 4);
      sheet_.wires.push_back({{n[0], n[1]}, {n[2], n[3]}});
    } else if (startsWith(line, "Wire ") || startsWith(line, "Entry ")) {
      next("a line's coordinates");  // notes lines and buses carry no connection here
    } else if (startsWith(line, "Connection ~ ")) {
      const auto n = coords(std::string_view(line).substr(13), 2);
      sheet_.junctions.push_back({n[0], n[1]});
    } else if (startsWith(line, "Text Label ") || startsWith(line, "Text GLabel ")) {
      const auto n = coords(std::string_view(line).substr(line.find("Label ") + 6), 2);
      sheet_.labels.push_back({{n[0], n[1]}, next("a label's name")});
    } else if (startsWith(line, "Text ")) {
      next("a text's content");
    }
  }

  static std::string quotedText(const std::string& line, std::size_t line_no) {
    const auto open = line.find('"');
    const auto close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) fail(line_no, "a field without its quoted text");
    return line.substr(open + 1, close - open - 1);
  }

  void field(Component& c, const std::string& line) {
    const std::string text = quotedText(line, at_);
    const auto number = numbers(std::string_view(line).substr(2, 3));
    if (number.empty()) fail(at_, "a field without its number");
    if (number[0] == 0) c.reference = text;
    if (number[0] == 1) c.value = text;
    // Fields 4 and up end with their name in quotes, after the text's own quotes.
    const auto textClose = line.find('"', line.find('"') + 1);
    if (number[0] == 0 || number[0] == 1) {
      // F n "text" H x y size visibility justify ...: the position and
      // justification as written, turned in component().
      std::istringstream rest(line.substr(textClose + 1));
      std::string orientation, size, visibility, justify;
      Point raw;
      if (!(rest >> orientation >> raw.x >> raw.y >> size >> visibility >> justify))
        fail(at_, "a field without its position");
      const std::string name = number[0] == 0 ? "Reference" : "Value";
      c.textAt[name] = raw;
      if (visibility == "0000" && !text.empty()) c.shownJustify[name] = justify[0];
    }
    if (number[0] < 4 || line.back() != '"' || line.size() - 1 == textClose) return;
    const auto nameOpen = line.rfind('"', line.size() - 2);
    if (nameOpen > textClose)
      c.namedFields[line.substr(nameOpen + 1, line.size() - nameOpen - 2)] = text;
  }

  void component() {
    Component c;
    std::vector<std::vector<long long>> tail;  // the unit line, then the matrix line
    for (std::string line = next("$EndComp"); line != "$EndComp"; line = next("$EndComp")) {
      if (startsWith(line, "L ")) {
        std::istringstream in(line.substr(2));
        std::string id;
        in >> id;
        const auto colon = id.find(':');
        if (colon == std::string::npos) fail(at_, "a symbol without its library");
        c.library = id.substr(0, colon);
        c.symbol = id.substr(colon + 1);
      } else if (startsWith(line, "U ")) {
        const auto blank = line.rfind(' ');
        c.stamp = line.substr(blank + 1);
        const auto unit = numbers(std::string_view(line).substr(2, blank - 2));
        if (unit.empty() || unit[0] < 1) fail(at_, "a unit line without its unit");
        c.unit = static_cast<int>(unit[0]);
      } else if (startsWith(line, "P ")) {
        const auto n = coords(std::string_view(line).substr(2), 2);
        c.anchor = {n[0], n[1]};
      } else if (startsWith(line, "F ")) {
        field(c, line);
      } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
        tail.push_back(numbers(line));
      }
    }
    if (tail.size() != 2 || tail[1].size() != 4) fail(at_, "a component without its matrix");
    for (std::size_t i = 0; i < 4; ++i) c.matrix[i] = static_cast<int>(tail[1][i]);
    for (auto& [name, p] : c.textAt) p = turned(c, {p.x - c.anchor.x, p.y - c.anchor.y});
    const bool mirrored = c.matrix[0] < 0 || c.matrix[1] < 0;
    for (auto& [name, justify] : c.shownJustify)
      if (mirrored && justify != 'C') justify = justify == 'L' ? 'R' : 'L';
    placePins(c);
    sheet_.components.push_back(std::move(c));
  }

  void placePins(Component& c) const {
    const auto found = symbolPins().find(c.library + ":" + c.symbol);
    if (found == symbolPins().end()) fail(at_, "unknown symbol " + c.library + ":" + c.symbol);
    for (const auto& p : found->second)
      if (p.unit == 0 || p.unit == c.unit)
        c.pins.push_back({p.name, turned(c, {p.x, p.y}), p.number, p.noConnect});
    if (c.pins.empty()) fail(at_, c.reference + " places a unit its symbol does not have");
  }

  // A point relative to the anchor, turned by the symbol's matrix and placed
  // on the sheet.
  static Point turned(const Component& c, Point relative) {
    return {c.anchor.x + c.matrix[0] * relative.x + c.matrix[1] * relative.y,
            c.anchor.y + c.matrix[2] * relative.x + c.matrix[3] * relative.y};
  }
};

}  // namespace

std::optional<Point> Component::pin(const std::string& name) const {
  for (const auto& p : pins)
    if (p.name == name) return p.at;
  return std::nullopt;
}

std::string Component::field(const std::string& name) const {
  const auto found = namedFields.find(name);
  return found == namedFields.end() ? std::string() : found->second;
}

Sheet readSheet(const std::string& text) { return Reader(text).read(); }

std::vector<Point> libraryPinPoints(const std::string& symbol) {
  const auto found = symbolPins().find(symbol);
  if (found == symbolPins().end()) return {};
  std::vector<Point> points;
  for (const auto& pin : found->second) points.push_back({pin.x, pin.y});
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

}  // namespace korvelin::testing::kicad
