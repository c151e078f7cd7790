#include "embedded_symbols.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "sexpr_text.h"

namespace korvelin::kicad_sch {
namespace {

// Library coordinates in mm, y upwards; a pin's point is where wires join
// it, its angle the direction from there towards the body.
struct PinDef {
  const char* number;
  const char* name;  // "~": unnamed
  const char* type;  // passive, input, output, power_in, power_out
  double x, y;
  int angle;
  double length;
  bool hidden = false;
};

struct SymbolDef {
  const char* reference;  // the reference prefix
  const char* value;
  bool power = false;
  bool showPinNames = false;
  std::vector<std::string> graphics;  // body items, in library coordinates
  std::vector<PinDef> pins;
};

std::string fill(const char* type) { return std::string("(fill (type ") + type + "))"; }

std::string polyline(const std::vector<std::pair<double, double>>& points, const char* fillType = "none") {
  std::string text = "(polyline (pts";
  for (const auto& [x, y] : points) text += " (xy " + mm(x) + " " + mm(y) + ")";
  return text + ") " + kStroke + " " + fill(fillType) + ")";
}

std::string arc(double x0, double y0, double xm, double ym, double x1, double y1) {
  return "(arc (start " + mm(x0) + " " + mm(y0) + ") (mid " + mm(xm) + " " + mm(ym) + ") (end " +
         mm(x1) + " " + mm(y1) + ") " + kStroke + " " + fill("none") + ")";
}

const PinDef kTop{"1", "~", "passive", 0, 3.81, 270, 1.27};
const PinDef kBottom{"2", "~", "passive", 0, -3.81, 90, 1.27};

const std::map<std::string, SymbolDef>& symbols() {
  static const std::map<std::string, SymbolDef> table = [] {
    std::map<std::string, SymbolDef> t;
    t["Device:R"] = {"R", "R", false, false,
                     {"(rectangle (start -1.016 -2.54) (end 1.016 2.54) " + std::string(kStroke) +
                      " " + fill("none") + ")"},
                     {kTop, kBottom}};
    PinDef capTop{"1", "~", "passive", 0, 3.81, 270, 3.048};
    PinDef capBottom{"2", "~", "passive", 0, -3.81, 90, 3.048};
    t["Device:C"] = {"C", "C", false, false,
                     {polyline({{-2.032, 0.762}, {2.032, 0.762}}),
                      polyline({{-2.032, -0.762}, {2.032, -0.762}})},
                     {capTop, capBottom}};
    std::vector<std::string> coil;
    for (int k = 0; k < 4; ++k) {
      const double top = 2.54 - 1.27 * k;
      coil.push_back(arc(0, top, 0.635, top - 0.635, 0, top - 1.27));
    }
    t["Device:L"] = {"L", "L", false, false, coil, {kTop, kBottom}};
    t["Simulation_SPICE:OPAMP"] = {
        "U", "OPAMP", false, true,
        {polyline({{-5.08, 5.08}, {5.08, 0}, {-5.08, -5.08}, {-5.08, 5.08}}, "background")},
        {{"1", "+", "input", -7.62, 2.54, 0, 2.54},
         {"2", "-", "input", -7.62, -2.54, 0, 2.54},
         {"3", "out", "output", 7.62, 0, 180, 2.54},
         {"4", "V+", "power_in", -2.54, 7.62, 270, 3.81},
         {"5", "V-", "power_in", -2.54, -7.62, 90, 3.81}}};
    const SymbolDef source{
        "V", "V", false, false,
        {"(circle (center 0 0) (radius 2.54) " + std::string(kStroke) + " " + fill("background") + ")",
         polyline({{0, 1.905}, {0, 1.016}}), polyline({{-0.4445, 1.4605}, {0.4445, 1.4605}}),
         polyline({{-0.4445, -1.4605}, {0.4445, -1.4605}})},
        {{"1", "~", "passive", 0, 5.08, 270, 2.54}, {"2", "~", "passive", 0, -5.08, 90, 2.54}}};
    for (const char* id : {"Simulation_SPICE:VSOURCE", "Simulation_SPICE:VDC", "Simulation_SPICE:VSIN"})
      t[id] = source;
    t["power:GND"] = {"#PWR", "GND", true, false,
                      {polyline({{0, 0}, {0, -1.27}, {1.27, -1.27}, {0, -2.54}, {-1.27, -1.27}, {0, -1.27}})},
                      {{"1", "GND", "power_in", 0, 0, 270, 0, true}}};
    t["power:PWR_FLAG"] = {"#FLG", "PWR_FLAG", true, false,
                           {polyline({{0, 0}, {0, 1.27}, {-1.016, 1.905}, {0, 2.54}, {1.016, 1.905}, {0, 1.27}})},
                           {{"1", "pwr", "power_out", 0, 0, 90, 0, true}}};
    return t;
  }();
  return table;
}

const SymbolDef& definition(const std::string& libId) {
  const auto found = symbols().find(libId);
  if (found == symbols().end())
    throw std::invalid_argument("no embedded symbol for " + libId);
  return found->second;
}

std::string pinText(const PinDef& p) {
  return "(pin " + std::string(p.type) + " line (at " + mm(p.x) + " " + mm(p.y) + " " +
         std::to_string(p.angle) + ") (length " + mm(p.length) + ")" + (p.hidden ? " hide" : "") +
         " (name " + quoted(p.name) + " " + effects(1.27) + ") (number " + quoted(p.number) + " " +
         effects(1.27) + "))";
}

std::string property(const char* key, const std::string& value, int id, bool hidden) {
  return "(property " + quoted(key) + " " + quoted(value) + " (id " + std::to_string(id) +
         ") (at 0 0 0) " + effects(1.27, "", hidden) + ")";
}

}  // namespace

bool isPowerSymbol(const std::string& libId) { return definition(libId).power; }

std::string embeddedSymbol(const std::string& libId) {
  const SymbolDef& s = definition(libId);
  const std::string name = libId.substr(libId.find(':') + 1);
  std::string text = "    (symbol " + quoted(libId) + (s.power ? " (power)" : "") +
                     " (pin_numbers hide) (pin_names (offset 0)" +
                     (s.showPinNames ? "" : " hide") + ") (in_bom yes) (on_board yes)\n";
  text += "      " + property("Reference", s.reference, 0, s.power) + "\n";
  text += "      " + property("Value", s.value, 1, false) + "\n";
  text += "      " + property("Footprint", "", 2, true) + "\n";
  text += "      " + property("Datasheet", "~", 3, true) + "\n";
  text += "      (symbol " + quoted(name + "_0_1");
  for (const auto& item : s.graphics) text += "\n        " + item;
  text += ")\n      (symbol " + quoted(name + "_1_1");
  for (const auto& pin : s.pins) text += "\n        " + pinText(pin);
  return text + ")\n    )\n";
}

}  // namespace korvelin::kicad_sch
