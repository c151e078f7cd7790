#include "kicad_supply.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "createSchematics/circuit.h"
#include "createSchematics/detail/kicad_records.h"
#include "value_text.h"

namespace korvelin::kicad {
namespace {

// Ground numbers of the block and of the negative-supply grounds, far above
// those of the stages, the gain forms and the sources.
constexpr int kBlockGrounds = 2000;
constexpr int kSupplyGrounds = 3000;

class Block {
 public:
  explicit Block(int x) : x_(x) {}

  void part(const std::string& name, const std::string& value, int dx, int y, int r) {
    const auto record = create_eeschema_component(name, value, x_ + dx, y, r);
    if (!record) throw std::runtime_error("the record of " + name + " failed");
    parts_ += *record;
  }
  void ground(int dx, int y) { part("P" + std::to_string(++grounds_), "", dx, y, 0); }
  void wire(int dx1, int y1, int dx2, int y2) {
    element({{x_ + dx1, y1, x_ + dx2, y2}, {}}, "wire", wires_);
  }
  void junction(int dx, int y) { element({{x_ + dx, y}, {}}, "junction", junctions_); }
  void label(int dx, int y, const std::string& net) {
    element({{x_ + dx, y}, net}, "label", labels_);
  }
  // A vertical two-pin part between y - 150 and y + 150, wired from `top`
  // and to `bottom`.
  void upright(const std::string& name, const std::string& value, int dx, int y, int r, int top,
               int bottom) {
    part(name, value, dx, y, r);
    wire(dx, top, dx, y - 150);
    wire(dx, y + 150, dx, bottom);
  }
  std::string text() const { return parts_ + wires_ + junctions_ + labels_; }

 private:
  int x_;
  int grounds_ = kBlockGrounds;
  std::string parts_, wires_, junctions_, labels_;

  static void element(const SheetElement& e, const char* kind, std::string& to) {
    const auto record = draw_wireelement(e, kind, "eeschema");
    if (!record) throw std::runtime_error(std::string("a ") + kind + " record failed");
    to += *record;
  }
};

// The values as the circuit description writes them.
std::string valueOf(double v) { return networkValueText(v); }

// The divider and its decoupling capacitor, the tap at y = 2100; the
// follower UR1 right of them when buffered. Upright parts with rotation
// flag 1 show their texts on their right, with 2 on their left.
void referenceNetwork(Block& b, const SupplyNetwork& s) {
  b.label(0, 1500, circuit::kSupplyPlus);
  b.upright("RR1", valueOf(s.divider), 0, 1800, 1, 1500, 2100);
  b.upright("RR2", valueOf(s.divider), 0, 2400, 1, 2100, 2700);
  b.ground(0, 2700);
  b.junction(0, 2100);
  // CR1 far enough right that the divider's texts (on the right of its
  // resistors) end before it; its own on its right.
  b.wire(0, 2100, 500, 2100);
  b.upright("CR1", valueOf(s.decoupling), 500, 2400, 1, 2100, 2700);
  b.ground(500, 2700);
  if (!s.buffered) {
    b.wire(500, 2100, 800, 2100);
    b.junction(500, 2100);
    b.label(800, 2100, circuit::kReference);
    return;
  }
  // UR1 at (1100, 2000): + at (800, 2100), - at (800, 1900), out at
  // (1400, 2000), V+ at (1000, 2300), V- at (1000, 1700). Its feedback runs
  // above the negative supply's ground.
  b.part("UR1", "", 1100, 2000, 0);
  b.wire(500, 2100, 800, 2100);
  b.junction(500, 2100);
  b.wire(800, 1900, 700, 1900);
  b.wire(700, 1900, 700, 1400);
  b.wire(700, 1400, 1500, 1400);
  b.wire(1500, 1400, 1500, 2000);
  b.wire(1400, 2000, 1500, 2000);
  b.wire(1500, 2000, 1700, 2000);
  b.junction(1500, 2000);
  b.label(1700, 2000, circuit::kReference);
  b.label(1000, 2300, circuit::kSupplyPlus);
  b.label(1000, 1700, circuit::kSupplyMinus);
}

// A coupling capacitor on row `y` from the label `from` to a node at
// x = 1200 that continues to the label `to`, and the node's shunt
// resistor down to `shunt` (a label, or ground when empty).
void coupling(Block& b, int y, const std::string& from, const std::string& capacitor,
              double c, const std::string& to, const std::string& resistor, double r,
              const std::string& shunt) {
  b.label(0, y, from);
  b.wire(0, y, 650, y);
  b.part(capacitor, valueOf(c), 800, y, 0);
  b.wire(950, y, 1200, y);
  b.junction(1200, y);
  b.wire(1200, y, 1500, y);
  b.label(1500, y, to);
  b.upright(resistor, valueOf(r), 1200, y + 300, 2, y, y + 550);
  if (shunt.empty())
    b.ground(1200, y + 550);
  else
    b.label(1200, y + 550, shunt);
}

}  // namespace

std::string supplyNetworkRecords(int x, const SupplyNetwork& supply, const std::string& output) {
  if (!supply.single()) return {};
  Block b(x);
  referenceNetwork(b, supply);
  if (supply.coupled) {
    coupling(b, 3300, circuit::kInput, "CC1", supply.inputCoupling, circuit::kBiasedInput, "RB1",
             supply.bias, circuit::kReference);
    coupling(b, 4100, output, "CC2", supply.outputCoupling, circuit::kCoupledOutput, "RL1",
             supply.load, "");
  }
  return b.text();
}

std::string withGroundedNegativeSupply(const std::string& sheet) {
  std::istringstream in(sheet);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  int grounds = kSupplyGrounds;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    long x = 0, y = 0;
    if (lines[i].starts_with("Text Label ") && i + 1 < lines.size() &&
        lines[i + 1] == circuit::kSupplyMinus &&
        std::sscanf(lines[i].c_str() + 11, "%ld %ld", &x, &y) == 2) {
      // Turned upside down (rotation flag 1), the ground's bars stand above
      // the pin, away from the op-amp below it.
      const auto record = create_eeschema_component("P" + std::to_string(++grounds), "",
                                                    static_cast<int>(x), static_cast<int>(y), 1);
      if (!record) throw std::runtime_error("a ground record failed");
      out += *record;
      ++i;
      continue;
    }
    out += lines[i] + "\n";
  }
  if (!sheet.ends_with("\n") && !out.empty()) out.pop_back();
  return out;
}

std::string withBiasedInput(std::string stages) {
  const std::string from = std::string("\n") + circuit::kInput + "\n";
  const std::string to = std::string("\n") + circuit::kBiasedInput + "\n";
  for (auto at = stages.find(from); at != std::string::npos; at = stages.find(from, at + 1))
    stages.replace(at, from.size(), to);
  return stages;
}

}  // namespace korvelin::kicad
