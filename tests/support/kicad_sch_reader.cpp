#include "kicad_sch_reader.h"

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "sexpr_tree.h"

namespace korvelin::testing::kicad {
namespace {

long long mils(double millimetres) {
  const double m = millimetres / 0.0254;
  const double whole = std::round(m);
  if (std::abs(m - whole) > 1e-6) throw std::runtime_error("a length off the mil grid");
  return static_cast<long long>(whole);
}

Point pointOf(const Node& at) { return {mils(at.number(1)), mils(at.number(2))}; }

struct LibPin {
  std::string label;  // the op-amp's pins by role ("+", "out", ...), other pins by number
  double x, y;        // mm, y upwards
  std::string number;
  int unit = 0;  // 0: a pin of every unit
  bool noConnect = false;
};

// An op-amp's pins go by their library names ("+", "-", "V+", "V-", "NC"),
// its output ("~") as "out", as the legacy reader names them; other parts'
// pins go by number.
bool isOpAmp(const std::string& id) {
  return id == "Simulation_SPICE:OPAMP" || id.rfind("Amplifier_Operational:", 0) == 0;
}

std::string pinLabel(const std::string& symbol, const Node& pin) {
  const std::string number = pin.first("number")->text(1);
  if (!isOpAmp(symbol)) return number;
  const std::string name = pin.first("name")->text(1);
  if (name == "~") return "out";
  if (name.empty()) throw std::runtime_error("an op-amp pin numbered " + number + " without a name");
  return name;
}

// The unit a library sub-symbol ("LM2904_2_1") draws: the number before the
// last underscore.
int unitOf(const std::string& name) {
  const auto last = name.rfind('_');
  const auto before = last == std::string::npos || last == 0 ? last : name.rfind('_', last - 1);
  if (before == std::string::npos) throw std::runtime_error("a sub-symbol without its unit: " + name);
  return std::stoi(name.substr(before + 1, last - before - 1));
}

std::map<std::string, std::vector<LibPin>> libraryPins(const Node& root) {
  std::map<std::string, std::vector<LibPin>> pins;
  const Node* lib = root.first("lib_symbols");
  if (!lib) return pins;
  for (const Node* symbol : lib->all("symbol")) {
    const std::string& id = symbol->text(1);
    auto& list = pins[id];
    for (const Node* unit : symbol->all("symbol"))
      for (const Node* pin : unit->all("pin")) {
        const Node* at = pin->first("at");
        list.push_back({pinLabel(id, *pin), at->number(1), at->number(2),
                        pin->first("number")->text(1), unitOf(unit->text(1)),
                        pin->text(1) == "no_connect"});
      }
  }
  return pins;
}

// A library point on the sheet: y turned downwards, turned counter-clockwise
// (as seen) by the instance's angle, then mirrored.
Point placed(const LibPin& p, double angle, const std::string& mirror, Point anchor) {
  const double x = p.x, y = -p.y, a = angle * std::acos(-1.0) / 180;
  double sx = x * std::cos(a) + y * std::sin(a), sy = -x * std::sin(a) + y * std::cos(a);
  if (mirror == "x") sy = -sy;
  if (mirror == "y") sx = -sx;
  return {anchor.x + mils(sx), anchor.y + mils(sy)};
}

Component component(const Node& symbol, const std::map<std::string, std::vector<LibPin>>& lib) {
  Component c;
  const std::string id = symbol.first("lib_id")->text(1);
  const auto colon = id.find(':');
  c.library = id.substr(0, colon);
  c.symbol = id.substr(colon + 1);
  const Node* at = symbol.first("at");
  c.anchor = pointOf(*at);
  const Node* mirror = symbol.first("mirror");
  for (const Node* property : symbol.all("property")) {
    const std::string key = property->text(1), value = property->text(2);
    if (key == "Reference" || key == "Value") c.textAt[key] = pointOf(*property->first("at"));
    if (key == "Reference") c.reference = value;
    else if (key == "Value") c.value = value;
    else if (key != "Footprint" && key != "Datasheet") c.namedFields[key] = value;
  }
  if (const Node* unit = symbol.first("unit")) c.unit = std::stoi(unit->text(1));
  const auto pins = lib.find(id);
  if (pins == lib.end()) throw std::runtime_error("the symbol " + id + " is not embedded");
  for (const auto& pin : pins->second)
    if (pin.unit == 0 || pin.unit == c.unit)
      c.pins.push_back({pin.label, placed(pin, at->number(3), mirror ? mirror->text(1) : "", c.anchor),
                        pin.number, pin.noConnect});
  if (c.pins.empty()) throw std::runtime_error(c.reference + " places a unit its symbol does not have");
  return c;
}

}  // namespace

Sheet readSexprSheet(const std::string& text) {
  const Node root = Parser(text).parse();
  if (root.head() != "kicad_sch") throw std::runtime_error("no kicad_sch expression");
  const auto lib = libraryPins(root);
  Sheet sheet;
  for (const Node* symbol : root.all("symbol")) sheet.components.push_back(component(*symbol, lib));
  for (const Node* wire : root.all("wire")) {
    const auto points = wire->first("pts")->all("xy");
    if (points.size() != 2) throw std::runtime_error("a wire of " + std::to_string(points.size()) + " points");
    sheet.wires.push_back({pointOf(*points[0]), pointOf(*points[1])});
  }
  for (const Node* junction : root.all("junction")) sheet.junctions.push_back(pointOf(*junction->first("at")));
  for (const char* kind : {"label", "global_label"})
    for (const Node* label : root.all(kind)) sheet.labels.push_back({pointOf(*label->first("at")), label->text(1)});
  sheet.closed = true;
  return sheet;
}

}  // namespace korvelin::testing::kicad

// The placed symbols and their library symbols' pins, read with the same
// parser.
#include "placed_symbols.h"

namespace korvelin::testing::kicad {
namespace {

bool hidden(const Node& property) {
  const Node* effects = property.first("effects");
  if (!effects) return false;
  for (const auto& item : effects->items)
    if (!item.isList && item.atom == "hide") return true;
  return false;
}

}  // namespace

PlacedSheet readPlacedSexpr(const std::string& text) {
  const Node root = Parser(text).parse();
  if (root.head() != "kicad_sch") throw std::runtime_error("no kicad_sch expression");
  PlacedSheet sheet;
  if (const Node* lib = root.first("lib_symbols"))
    for (const Node* symbol : lib->all("symbol")) {
      auto& units = sheet.libraryPins[symbol->text(1)];
      for (const Node* unit : symbol->all("symbol"))
        for (const Node* pin : unit->all("pin"))
          units[unitOf(unit->text(1))].insert(pin->first("number")->text(1));
    }
  std::map<std::string, std::string> instanceFootprints;  // uuid -> footprint
  if (const Node* instances = root.first("symbol_instances"))
    for (const Node* path : instances->all("path")) {
      const Node* footprint = path->first("footprint");
      instanceFootprints[path->text(1)] = footprint ? footprint->text(1) : "";
    }
  for (const Node* symbol : root.all("symbol")) {
    PlacedSymbol placed;
    placed.libId = symbol->first("lib_id")->text(1);
    if (const Node* unit = symbol->first("unit")) placed.unit = std::stoi(unit->text(1));
    for (const Node* property : symbol->all("property")) {
      placed.fields[property->text(1)] = property->text(2);
      if (hidden(*property)) placed.hiddenFields.insert(property->text(1));
    }
    placed.reference = placed.fields["Reference"];
    if (const Node* uuid = symbol->first("uuid")) {
      const auto found = instanceFootprints.find("/" + uuid->text(1));
      if (found != instanceFootprints.end()) placed.instanceFootprint = found->second;
    }
    sheet.symbols.push_back(std::move(placed));
  }
  return sheet;
}

}  // namespace korvelin::testing::kicad
