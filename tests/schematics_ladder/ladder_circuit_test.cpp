// Lumped designs made by the engine, written as KiCad and LTspice schematics
// and read back as circuits: every pin shares its net with another pin, and
// the circuit is the intended ladder, part by part, with its table values:
// R1 from the input to the first node, each shunt arm from its node to
// ground, each series arm between consecutive nodes, R2 from the output node
// (which carries the output label) to ground.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "asc_netlist.h"
#include "createSchematics/createSchematics.h"
#include "korvelin/ladder_layout.h"
#include "kicad_netlist.h"
#include "ladder_fixture.h"

namespace ladder_test {
namespace {

// Node numbers of the intended ladder: ground, the input net, the line's
// nodes 1, 2, ... and the middle of a band arm whose parts are in series
// (kArmMiddle + p).
constexpr int kGroundNode = 0;
constexpr int kInputNode = -1;
constexpr int kArmMiddle = 1000;

struct IntendedPart {
  std::string name;
  std::string value;
  int a, b;
};

struct IntendedLadder {
  std::vector<IntendedPart> parts;
  int output = 0;
};

using ValueText = std::string (*)(const std::optional<korvelin::EngValue>&);

class LadderBuilder {
 public:
  LadderBuilder(const TextTable& table, ValueText text) : table_(table), text_(text) {}

  std::string value(int entry) const {
    return text_(table_.at(0).at(static_cast<std::size_t>(entry)));
  }
  std::string name(char letter) { return letter + std::to_string(++counts_[letter]); }
  void shunt(char letter, const std::string& value) { add(letter, value, node_, kGroundNode); }
  void series(char letter, const std::string& value) {
    add(letter, value, node_, node_ + 1);
    ++node_;
  }
  // A plain ladder: odd entries shunt, even entries series.
  void run(int order, char shuntLetter, char seriesLetter) {
    for (int k = 1; k <= order; ++k)
      k % 2 ? shunt(shuntLetter, value(k)) : series(seriesLetter, value(k));
  }
  // A ladder with transmission zeros: its series tanks hold a capacitor and
  // an inductor side by side in the line (entries capacitor, inductor).
  void zeros(int order, char shuntLetter, char seriesLetter) {
    int entry = 1;
    for (const auto& slot : korvelin::ladder_layout::armSlots(order, table_.at(0).size())) {
      if (slot.tank) {
        add('C', value(entry++), node_, node_ + 1);
        add('L', value(entry++), node_, node_ + 1);
        ++node_;
      } else {
        slot.k % 2 ? shunt(shuntLetter, value(entry++)) : series(seriesLetter, value(entry++));
      }
    }
  }
  // A band ladder with transmission zeros: a four-part tank arm holds its
  // parallel pair (both from node to node) and its series pair (capacitor
  // from the near node, inductor on to the far one), all in the line.
  void bandZeros(int order, bool bandPass) {
    for (const auto& slot : korvelin::ladder_layout::bandArmSlots(order, table_.at(0).size())) {
      const int p = slot.k;
      const std::string c = value(int(slot.entry)), l = value(int(slot.entry) + 1);
      const bool shunt = p % 2 != 0;
      const int far = shunt ? kGroundNode : node_ + 1;
      if (slot.tank) {
        add('C', c, node_, far);
        add('L', l, node_, far);
        add('C', value(int(slot.entry) + 2), node_, kArmMiddle + p);
        add('L', value(int(slot.entry) + 3), kArmMiddle + p, far);
      } else if (shunt == bandPass) {
        add('C', c, node_, far);
        add('L', l, node_, far);
      } else {
        add('C', c, node_, kArmMiddle + p);
        add('L', l, kArmMiddle + p, far);
      }
      if (!shunt) ++node_;
    }
  }
  // A band ladder: arm p holds Cp (entry 2p - 1) and Lp (entry 2p); a
  // band-pass has tanks to ground and series pairs in the line, a band-stop
  // series pairs to ground and tanks in the line.
  void band(int order, bool bandPass) {
    for (int p = 1; p <= order; ++p) {
      const std::string c = value(2 * p - 1), l = value(2 * p);
      const bool shunt = p % 2 != 0;
      const int far = shunt ? kGroundNode : node_ + 1;
      if (shunt == bandPass) {  // side by side
        add('C', c, node_, far);
        add('L', l, node_, far);
      } else {  // C from the near node, L on to the far one
        add('C', c, node_, kArmMiddle + p);
        add('L', l, kArmMiddle + p, far);
      }
      if (!shunt) ++node_;
    }
  }
  IntendedLadder finish() {
    const auto& first = table_.at(0);
    ladder_.parts.insert(ladder_.parts.begin(), {"R1", text_(first.front()), kInputNode, 1});
    ladder_.parts.push_back({"R2", text_(first.back()), node_, kGroundNode});
    ladder_.output = node_;
    return ladder_;
  }

 private:
  void add(char letter, const std::string& value, int a, int b) {
    ladder_.parts.push_back({name(letter), value, a, b});
  }
  const TextTable& table_;
  ValueText text_;
  std::map<char, int> counts_;
  int node_ = 1;
  IntendedLadder ladder_;
};

IntendedLadder intendedLadder(const LumpedDesign& d, const TextTable& table, ValueText text) {
  const int fclass = d.fclass, order = d.order;
  LadderBuilder b(table, text);
  const bool zeros = d.ftype == 3 || d.ftype == 4;
  if (fclass == 0) zeros ? b.zeros(order, 'C', 'L') : b.run(order, 'C', 'L');
  if (fclass == 1) zeros ? b.zeros(order, 'L', 'C') : b.run(order, 'L', 'C');
  if (fclass >= 2) zeros ? b.bandZeros(order, fclass == 2) : b.band(order, fclass == 2);
  return b.finish();
}

// What a read-back schematic says about the ladder's two-pin parts.
struct Circuit {
  std::map<std::string, std::pair<long, long>> pins;  // name -> nets of pins 1 and 2
  std::map<std::string, std::string> values;
  std::vector<std::string> repeated;  // names drawn more than once
  std::optional<long> ground, input, output;
};

Circuit fromKicad(const korvelin::testing::kicad::Netlist& n) {
  Circuit c;
  for (const auto& part : n.sheet().components) {
    if (part.library != "Device") continue;
    if (c.values.count(part.reference)) c.repeated.push_back(part.reference);
    if (n.componentsNamed(part.reference).size() != 1) continue;
    c.values[part.reference] = part.value;
    c.pins[part.reference] = {static_cast<long>(n.netOf(part.reference, "1")),
                              static_cast<long>(n.netOf(part.reference, "2"))};
  }
  const auto net = [&](const char* name) -> std::optional<long> {
    if (const auto found = n.netNamed(name)) return static_cast<long>(*found);
    return std::nullopt;
  };
  c.ground = net("GND");
  c.input = net("SignalIn");
  c.output = net("SignalOut");
  return c;
}

Circuit fromAsc(const korvelin::testing::AscSchematic& asc) {
  Circuit c;
  for (const auto& part : asc.components) {
    if (part.symbol != "res" && part.symbol != "cap" && part.symbol != "ind") continue;
    if (c.values.count(part.name)) c.repeated.push_back(part.name);
    c.values[part.name] = part.value;
    c.pins[part.name] = {part.netOf("1"), part.netOf("2")};
  }
  c.ground = asc.netNamed("0");
  c.input = asc.netNamed("SignalIn");
  c.output = asc.netNamed("Out");
  return c;
}

// Intended nodes bound to nets, one net per node and one node per net.
class Binding {
 public:
  bool bind(int node, long net) {
    const auto found = nets_.find(node);
    if (found != nets_.end()) return found->second == net;
    if (!used_.insert(net).second) return false;
    nets_[node] = net;
    return true;
  }
  bool bindPair(int a, int b, std::pair<long, long> pins) {
    for (const auto& [x, y] : {pins, std::pair{pins.second, pins.first}}) {
      Binding trial = *this;
      if (trial.bind(a, x) && trial.bind(b, y)) {
        *this = trial;
        return true;
      }
    }
    return false;
  }
  std::optional<long> netOf(int node) const {
    const auto found = nets_.find(node);
    return found == nets_.end() ? std::nullopt : std::optional<long>(found->second);
  }

 private:
  std::map<int, long> nets_;
  std::set<long> used_;
};

void expectLadder(const Circuit& c, const IntendedLadder& intended, const std::string& where) {
  ASSERT_TRUE(c.ground && c.input && c.output) << where << ": ground, input or output missing";
  EXPECT_TRUE(c.repeated.empty()) << where << ": " << c.repeated.front() << " drawn twice";
  std::set<std::string> names;
  for (const auto& part : intended.parts) names.insert(part.name);
  std::set<std::string> drawn;
  for (const auto& [name, nets] : c.pins) drawn.insert(name);
  EXPECT_EQ(drawn, names) << where << ": the drawn parts";
  Binding binding;
  binding.bind(kGroundNode, *c.ground);
  binding.bind(kInputNode, *c.input);
  for (const auto& part : intended.parts) {
    const auto pins = c.pins.find(part.name);
    if (pins == c.pins.end()) continue;
    EXPECT_TRUE(binding.bindPair(part.a, part.b, pins->second))
        << where << ": " << part.name << " is not between nodes " << part.a << " and " << part.b;
    EXPECT_EQ(c.values.at(part.name), part.value) << where << ": value of " << part.name;
  }
  EXPECT_EQ(binding.netOf(intended.output), c.output) << where << ": the output label's node";
}

std::string kicadText(const std::optional<korvelin::EngValue>& cell) {
  return korvelin::cellText(cell);
}

// LTspice files carry "u" for the micro sign.
std::string spiceText(const std::optional<korvelin::EngValue>& cell) {
  std::string text = korvelin::cellText(cell);
  for (auto at = text.find("\u00B5"); at != std::string::npos; at = text.find("\u00B5"))
    text.replace(at, 2, "u");
  return text;
}

// Every class of orders 1 to 10, the response type changing with the order;
// and ladders that wrap over two or three KiCad rows.
std::vector<LumpedDesign> designs() {
  const int types[] = {0, 1, 2, 5};
  std::vector<LumpedDesign> all;
  for (int fclass = 0; fclass < 4; ++fclass)
    for (int order = 1; order <= 10; ++order)
      all.push_back({fclass, types[order % 4], order});
  all.push_back({0, 2, 17});
  all.push_back({1, 0, 30});
  all.push_back({2, 5, 16});
  all.push_back({2, 0, 15});
  all.push_back({3, 1, 30});
  all.push_back({3, 2, 29});
  // Chebyshev II and elliptic lowpass and highpass ladders with their series
  // tanks, one wrapping onto a second KiCad row.
  for (int fclass = 0; fclass < 4; ++fclass)
    for (int order = 2; order <= 10; ++order) all.push_back({fclass, 3 + order % 2, order});
  all.push_back({0, 4, 17});
  all.push_back({1, 4, 18});
  all.push_back({2, 4, 17});
  all.push_back({3, 4, 18});
  return all;
}

class LadderCircuits : public ::testing::TestWithParam<LumpedDesign> {
 protected:
  void SetUp() override {
    auto request = requestFor(GetParam(), folder.str());
    request.kicad = request.spice = true;
    const auto outcome = korvelin::designValues(request);
    ASSERT_FALSE(outcome.table.empty()) << outcome.answer.message;
    table = outcome.table;
    korvelin::netlists(request);
  }
  std::string file(const char* suffix) const {
    return schematics_test::readFile(folder.path() / (std::string("F") + suffix));
  }
  schematics_test::ScratchFolder folder;
  TextTable table;
};

TEST_P(LadderCircuits, KicadSheetIsTheIntendedLadder) {
  const auto& d = GetParam();
  const std::string text = file(".sch");
  ASSERT_FALSE(text.empty());
  const korvelin::testing::kicad::Netlist n(korvelin::testing::kicad::readSheet(text));
  EXPECT_TRUE(n.sheet().closed);
  // The template's supply sources drive nets a ladder does not use.
  for (const auto& pin : n.lonePins())
    if (n.sheet().components[pin.component].library != "Simulation_SPICE")
      ADD_FAILURE() << n.describe(pin) << " is alone";
  for (const auto& p : n.sharedPoints()) ADD_FAILURE() << "nets meet at " << p.x << "," << p.y;
  for (const auto& p : n.unmarkedTees())
    ADD_FAILURE() << "tee without junction at " << p.x << "," << p.y;
  expectLadder(fromKicad(n), intendedLadder(d, table, kicadText), "KiCad");
}

TEST_P(LadderCircuits, LtspiceSchematicIsTheIntendedLadder) {
  const auto& d = GetParam();
  const std::string text = file(".asc");
  ASSERT_FALSE(text.empty());
  const auto asc = korvelin::testing::readAsc(text);
  for (const auto& part : asc.components) {
    if (part.symbol == "voltage") continue;  // the template's sources, supplies included
    for (const auto& pin : part.pins)
      EXPECT_GE(asc.nets.at(static_cast<std::size_t>(pin.net)).pins.size(), 2u)
          << part.name << " pin " << pin.role << " is alone";
  }
  expectLadder(fromAsc(asc), intendedLadder(d, table, spiceText), "LTspice");
}

INSTANTIATE_TEST_SUITE_P(Designs, LadderCircuits, ::testing::ValuesIn(designs()),
                         [](const auto& info) {
                           const auto& d = info.param;
                           return std::string(classCode(d.fclass)) + "_type" +
                                  std::to_string(d.ftype) + "_order" + std::to_string(d.order);
                         });

}  // namespace
}  // namespace ladder_test
